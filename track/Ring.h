#pragma once
#include "scene/MeshBuffers.h"
#include "scene/SceneObject.h"

#include <memory>

namespace pelk {
class ShaderProgram;
class Texture;
}  // namespace pelk

namespace pelk::scene {

// A collectible ring: a textured torus with no physics body. Its position
// (model matrix column 3) is what the referee measures against the marble.
class Ring : public SceneObject {
public:
    Ring(const glm::mat4& model, ShaderProgram* program);
    ~Ring() override;

    void update(float deltaTime) override;  // spins 90 degrees per second about its own +Y
    void draw() override;
    void drawDepth() override;

    MeshBuffers mesh;
    ShaderProgram* program = nullptr;
    std::unique_ptr<Texture> colorTexture;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint16_t> indices;
};

}  // namespace pelk::scene
