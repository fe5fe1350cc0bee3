#pragma once
#include "scene/MeshBuffers.h"
#include "track/ObjectLook.h"

#include <memory>
#include <string>

namespace pelk {

class SceneAssets;
class ShaderProgram;
class Texture;

// A piece's normal-mapped wood: its kind's shared buffers (read from the .obj once
// while they live) and the two shared wood pictures.
class PieceLook : public scene::ObjectLook {
public:
    // basePath: the meshes without extension; the look draws basePath + ".obj".
    PieceLook(const std::string& basePath, const ShaderProgram* program, SceneAssets& assets);

    void draw(const glm::mat4& model, const glm::vec3& lightPosition) const override;
    void drawDepth() const override;
    float radius() const override;

    const ShaderProgram* program;
    std::shared_ptr<scene::MeshBuffers> mesh;
    std::shared_ptr<Texture> diffuseTexture;
    std::shared_ptr<Texture> normalTexture;
};

}  // namespace pelk
