#pragma once
#include "track/CourseLooks.h"

#include <map>
#include <memory>
#include <string>

namespace pelk {

class PieceLook;
class RingLook;
class SceneAssets;
class ShaderProgram;

// The game's looks: pieces lit and normal-mapped by one program, rings by another.
// Each object's look shares its kind's buffers and pictures with the others alive.
// The first look of each kind is kept for as long as this lives, so a course
// dropped for another (a course switch, K) leaves its buffers and pictures for
// the next one instead of reading and decoding them again on the frame.
class GlCourseLooks : public scene::CourseLooks {
public:
    // The looks' buffers and pictures come from assets, which outlives this.
    GlCourseLooks(const ShaderProgram* normalmapProgram, const ShaderProgram* ringProgram, SceneAssets& assets);
    ~GlCourseLooks() override;

    std::unique_ptr<scene::ObjectLook> piece(const std::string& basePath) const override;
    std::unique_ptr<scene::ObjectLook> ring() const override;

    // Reads every kind of piece and the ring now (at setup), not when a course
    // first names one; a kind whose mesh file is missing is left alone.
    void prepareEveryKind() const;

    MeshFileCache* setupFiles() const override;

private:
    const ShaderProgram* normalmapProgram;
    const ShaderProgram* ringProgram;
    SceneAssets& assets;
    // Looks whose mesh could not be read are not kept: each new object reports it again.
    mutable std::map<std::string, std::unique_ptr<PieceLook>> keptPieces;
    mutable std::unique_ptr<RingLook> keptRing;
};

}  // namespace pelk
