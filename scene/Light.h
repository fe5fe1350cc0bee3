#pragma once
#include "scene/MeshBuffers.h"
#include "scene/SceneObject.h"

#include <memory>

namespace pelk {
class SceneAssets;
class ShaderProgram;
class Texture;
}  // namespace pelk

namespace pelk::scene {

// The lamp marker drawn above every visible track piece. The caller sets
// "model" and "view_proj" on the default program before each draw.
class Light : public SceneObject {
public:
    // program: the unlit textured program the lamps draw with; not owned.
    Light(const glm::mat4& modelMatrix, ShaderProgram* program, SceneAssets& assets);
    ~Light() override;

    void update(float deltaTime) override;  // nothing
    void draw() override;
    void drawDepth() override;  // nothing: the lamp casts no shadow

    ShaderProgram* shader = nullptr;
    std::shared_ptr<Texture> texture;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint16_t> indices;
    MeshBuffers mesh;
};

}  // namespace pelk::scene
