#pragma once
#include "platform/Log.h"
#include "scene/MeshBuffers.h"
#include "track/ObjectLook.h"

#include <memory>

namespace pelk {

class ShaderProgram;
class Texture;

// The rings' textured torus: shared buffers and picture, unlit.
class RingLook : public scene::ObjectLook {
public:
    // log (not owned): where a mesh that cannot be read is said.
    RingLook(const ShaderProgram* program, platform::Log& log);

    // Draws with the program current and its "view_proj" set by the caller; no light.
    void draw(const glm::mat4& model, const glm::vec3& lightPosition) const override;
    void drawDepth() const override;
    float radius() const override;

    const ShaderProgram* program;
    std::shared_ptr<scene::MeshBuffers> mesh;
    std::shared_ptr<Texture> colorTexture;
};

}  // namespace pelk
