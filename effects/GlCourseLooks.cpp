/*
 * Builds looks for track pieces and rings, and keeps a copy of the first readable one per kind so
 * the kind's resources outlast any single course. Callers own what they get; the kept copies stay
 * in mutable members, which lets the const makers fill them.
 */
#include "effects/GlCourseLooks.h"

#include "effects/PieceLook.h"
#include "effects/RingLook.h"
#include "platform/DataPaths.h"
#include "scene/AssetCache.h"
#include "scene/SceneAssets.h"
#include "track/PieceKinds.h"

#include <filesystem>
#include <system_error>

namespace pelk {

GlCourseLooks::GlCourseLooks(const ShaderProgram* pieces, const ShaderProgram* rings, SceneAssets& sceneAssets)
    : normalmapProgram(pieces), ringProgram(rings), assets(sceneAssets) {}

GlCourseLooks::~GlCourseLooks() = default;

std::unique_ptr<scene::ObjectLook> GlCourseLooks::piece(const std::string& basePath) const {
    auto made = std::make_unique<PieceLook>(basePath, normalmapProgram, assets);
    if (!keptPieces.count(basePath) && made->mesh->indexCount != 0) {
        // The copy stays here while the original goes to the caller, so destroying that object
        // later does not end the kind's last look.
        keptPieces.emplace(basePath, std::make_unique<PieceLook>(*made));
    }
    return made;
}

std::unique_ptr<scene::ObjectLook> GlCourseLooks::ring() const {
    auto made = std::make_unique<RingLook>(ringProgram, assets);
    if (!keptRing && made->mesh->indexCount != 0) keptRing = std::make_unique<RingLook>(*made);
    return made;
}

MeshFileCache* GlCourseLooks::setupFiles() const { return assets.files(); }

void GlCourseLooks::prepareEveryKind() const {
    // A missing mesh is left to the course that names it, which reports it as it always has.
    std::error_code error;
    for (const PieceKindInfo& kind : pieceKinds) {
        const std::string basePath = pieceBasePath(kind.kind);
        // The returned look is dropped at once; the copy kept by piece() is what counts. A failed
        // file check yields false instead of throwing.
        if (std::filesystem::exists(basePath + ".obj", error)) piece(basePath);
    }
    if (std::filesystem::exists(std::string(data::objectFolder) + "ring.obj", error)) ring();
}

}  // namespace pelk
