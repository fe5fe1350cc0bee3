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

class MurbleHead;

// The player's marble: a lit, normal-mapped sphere whose model matrix is the
// rigid body's pose, carrying a head that leans the way the marble moves.
class Murble : public SceneObject {
public:
    // program: the lit Lambert-Phong program the marble and its head draw with; not owned.
    // Its pictures (and setup's files) come from assets.
    Murble(const glm::mat4& modelMatrix, ShaderProgram* program, SceneAssets& assets);
    ~Murble() override;

    void update(float deltaTime) override;  // poses the head
    void draw() override;                   // itself, then the head
    // The sphere alone at another pose, lit by its own lamp there (the best run's ghost).
    void drawBody(const glm::mat4& pose);
    void drawDepth() override;

    ShaderProgram* shader = nullptr;
    std::shared_ptr<Texture> diffuseTexture;
    std::shared_ptr<Texture> normalTexture;
    std::vector<glm::vec3> positions, normals, tangents, bitangents;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint16_t> indices;
    MeshBuffers mesh;
    float previousX = 0.0f;
    float previousZ = 0.0f;
    std::unique_ptr<MurbleHead> head;

private:
    glm::vec3 lastLeanAxis{0.0f};  // kept while the marble only moves vertically
    bool hasLean = false;
};

}  // namespace pelk::scene
