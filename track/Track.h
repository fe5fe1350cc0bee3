#pragma once
#include "scene/MeshBuffers.h"
#include "scene/SceneObject.h"

#include <memory>
#include <string>

namespace pelk {
class ShaderProgram;
class Texture;
class PhysicsWorld;
}  // namespace pelk

namespace pelk::scene {

// One prefabricated course piece: drawn from basePath + ".obj", solid in the
// physics world through the triangles of basePath + ".stl", both placed by modelMatrix.
// Pieces of one kind share their pictures, buffers and collision shape; each has
// its own model matrix and body.
class Track : public SceneObject {
public:
    Track(const glm::mat4& model, ShaderProgram* program, PhysicsWorld* physics, std::string basePath);
    ~Track() override;

    void update(float deltaTime) override;  // nothing: only the editor moves pieces
    void draw() override;
    void drawDepth() override;
    std::string getName() const { return name; }

    float lightOffsetX = 0.0f;
    float lightOffsetZ = 0.0f;
    std::shared_ptr<MeshBuffers> mesh;  // null without a program
    ShaderProgram* program = nullptr;
    PhysicsWorld* physics = nullptr;
    std::shared_ptr<Texture> diffuseTexture;
    std::shared_ptr<Texture> normalTexture;
    int bodyIndex = -1;
    std::string name;
};

}  // namespace pelk::scene
