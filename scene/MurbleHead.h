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

// The little head that rides on the marble; posed by Murble::update.
class MurbleHead : public SceneObject {
public:
    MurbleHead(const glm::mat4& modelMatrix, ShaderProgram* shader, SceneAssets& assets);
    ~MurbleHead() override;

    void update(float deltaTime) override;  // nothing
    void draw() override;
    void drawDepth() override;

    ShaderProgram* shader = nullptr;
    std::shared_ptr<Texture> diffuseTexture;
    std::shared_ptr<Texture> normalTexture;
    std::vector<glm::vec3> positions, normals, tangents, bitangents;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint16_t> indices;
    MeshBuffers mesh;
};

}  // namespace pelk::scene
