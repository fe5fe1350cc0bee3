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
// Every ring draws the same shared buffers and picture.
class Ring : public SceneObject {
public:
    Ring(const glm::mat4& model, ShaderProgram* program);
    ~Ring() override;

    void update(float deltaTime) override;  // spins 90 degrees per second about its own +Y
    void draw() override;
    void drawDepth() override;

    std::shared_ptr<MeshBuffers> mesh;  // null without a program
    ShaderProgram* program = nullptr;
    std::shared_ptr<Texture> colorTexture;
};

}  // namespace pelk::scene
