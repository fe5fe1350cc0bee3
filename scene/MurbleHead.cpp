#include "scene/MurbleHead.h"

#include "platform/DataPaths.h"
#include "scene/NormalMapping.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

namespace pelk::scene {

MurbleHead::MurbleHead(const glm::mat4& model, ShaderProgram* program, SceneAssets& assets)
    : SceneObject(model), shader(program) {
    // A missing mesh has been reported by the reader and leaves a head that draws nothing.
    loadNormalMappedMesh(*this, data::object("murbleHead.obj"), indices, positions, uvs, normals, tangents,
                         bitangents, assets.files());
    diffuseTexture = assets.texture(data::texture("murbleTex2.jpg"));
    normalTexture = assets.texture(data::texture("murbleTex2-normal.jpg"));
    mesh.upload(shader->programHandle(), positions, normals, uvs, tangents, bitangents, indices);
}

MurbleHead::~MurbleHead() = default;

void MurbleHead::update(float) {}

void MurbleHead::draw() {
    // Lit from 6 units above its own position, not the marble's.
    const glm::vec3 position(modelMatrix[3]);
    drawNormalMapped(*shader, *diffuseTexture, *normalTexture, position + glm::vec3(0.0f, 6.0f, 0.0f), modelMatrix,
                     mesh);
}

void MurbleHead::drawDepth() { mesh.drawDepth(); }

}  // namespace pelk::scene
