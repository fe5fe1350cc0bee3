#include "effects/GlCourseLooks.h"

#include "effects/PieceLook.h"
#include "effects/RingLook.h"
#include "track/PieceKinds.h"

namespace pelk {

GlCourseLooks::GlCourseLooks(const ShaderProgram* pieces, const ShaderProgram* rings)
    : normalmapProgram(pieces), ringProgram(rings) {}

GlCourseLooks::~GlCourseLooks() = default;

std::unique_ptr<scene::ObjectLook> GlCourseLooks::piece(const std::string& basePath) const {
    auto made = std::make_unique<PieceLook>(basePath, normalmapProgram);
    if (!keptPieces.count(basePath) && made->mesh->indexCount != 0) {
        keptPieces.emplace(basePath, std::make_unique<PieceLook>(*made));
    }
    return made;
}

std::unique_ptr<scene::ObjectLook> GlCourseLooks::ring() const {
    auto made = std::make_unique<RingLook>(ringProgram);
    if (!keptRing && made->mesh->indexCount != 0) keptRing = std::make_unique<RingLook>(*made);
    return made;
}

void GlCourseLooks::prepareEveryKind() const {
    for (const PieceKindInfo& kind : pieceKinds) piece(pieceBasePath(kind.kind));
    ring();
}

}  // namespace pelk
