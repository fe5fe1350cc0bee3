#pragma once
#include "scene/MeshBuffers.h"
#include "track/ObjectLook.h"

#include <memory>

namespace pelk {

class SceneAssets;
class ShaderProgram;
class Texture;

// The rings' textured torus: shared buffers and picture, unlit.
class RingLook : public scene::ObjectLook {
public:
    RingLook(const ShaderProgram* program, SceneAssets& assets);

    // Draws with the program current and its "view_proj" set by the caller; no light.
    void draw(const glm::mat4& model, const glm::vec3& lightPosition) const override;
    void drawDepth() const override;
    float radius() const override;

    const ShaderProgram* program;
    std::shared_ptr<scene::MeshBuffers> mesh;
    std::shared_ptr<Texture> colorTexture;
};

}  // namespace pelk
