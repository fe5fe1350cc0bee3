/*
 * Sets up a normal-mapped sphere with a head riding on it, then poses and draws both. The
 * constructor fills the vertex arrays, uploads them and creates the head. Each update turns the
 * change in horizontal position into a lean for the head, which draw then uses, so update has to
 * run first for the head to sit on the marble's current position.
 */
#include "scene/Murble.h"

#include "platform/DataPaths.h"
#include "scene/MurbleHead.h"
#include "scene/NormalMapping.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace pelk::scene {

Murble::Murble(const glm::mat4& model, ShaderProgram* program, SceneAssets& assets)
    : SceneObject(model), shader(program) {
    // A missing mesh has been reported by the reader and leaves a marble that draws nothing.
    loadNormalMappedMesh(*this, data::object("shpere.obj"), indices, positions, uvs, normals, tangents,
                         bitangents, assets.files());
    diffuseTexture = assets.texture(data::texture("murbleTex.jpg"));
    normalTexture = assets.texture(data::texture("murbleTex-normal.jpg"));
    mesh.upload(shader->programHandle(), positions, normals, uvs, tangents, bitangents, indices);
    // The identity matrix is only a placeholder, since update replaces the head's whole matrix.
    head = std::make_unique<MurbleHead>(glm::mat4(1.0f), shader, assets);
}

// Defined here because unique_ptr needs the full MurbleHead type to delete it, and the header only
// forward-declares that type.
Murble::~Murble() = default;

void Murble::update(float) {
    // Only the translation column is read, so the marble's rolling never turns the head.
    const glm::vec3 position(modelMatrix[3]);
    const float dx = position.x - previousX;
    previousX = position.x;
    const float dz = position.z - previousZ;
    previousZ = position.z;

    // No horizontal motion gives no direction to lean in: keep the last one.
    const glm::vec3 motion(dx, 0.0f, dz);
    const float length = glm::length(motion);
    // Dividing by a zero length would put NaN into the pose, and an infinite length would collapse
    // the axis to zero or NaN.
    if (length > 0.0f && std::isfinite(length)) {
        lastLeanAxis = motion / length;
        hasLean = true;
    }

    glm::mat4 pose = glm::translate(glm::mat4(1.0f), position);
    pose = glm::rotate(pose, glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // The motion direction serves as the axis because the 90 degree turn before it swings that
    // axis sideways. Moving along +x gives axis (1,0,0), which becomes (0,0,-1) in the world, and
    // 30 degrees about that tips up to (0.5, 0.87, 0), towards +x. The 0.3 offset comes last, so
    // it follows the tilt and puts the head at about (0.15, 0.26, 0) from the centre.
    if (hasLean) pose = glm::rotate(pose, glm::radians(30.0f), lastLeanAxis);
    head->modelMatrix = glm::translate(pose, glm::vec3(0.0f, 0.3f, 0.0f));
}

void Murble::draw() {
    drawBody(modelMatrix);
    head->draw();
}

void Murble::drawBody(const glm::mat4& pose) {
    const glm::vec3 position(pose[3]);
    drawNormalMapped(*shader, *diffuseTexture, *normalTexture, position + glm::vec3(0.0f, 6.0f, 0.0f), pose, mesh);
}

// The head casts no shadow.
void Murble::drawDepth() { mesh.drawDepth(); }

}  // namespace pelk::scene
