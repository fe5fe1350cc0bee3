#include "track/Track.h"

#include "physics/PhysicsWorld.h"
#include "scene/NormalMapping.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <utility>

namespace pelk::scene {

Track::Track(const glm::mat4& model, ShaderProgram* program, PhysicsWorld* physics, std::string basePath)
    : SceneObject(model), program(program), physics(physics) {
    const std::size_t slash = basePath.rfind('/');
    name = slash == std::string::npos ? basePath : basePath.substr(slash + 1);

    // Neither read is checked: a missing mesh draws nothing, a missing collision
    // file gives a body without triangles; either way piece i keeps body i.
    loadNormalMappedMesh(*this, basePath + ".obj", indices, positions, uvs, normals, tangents, bitangents);
    std::vector<glm::vec3> collisionVertices;
    loadStlPositions(basePath + ".stl", collisionVertices);
    bodyIndex = physics->addTrackBody(std::move(collisionVertices), modelMatrix);

    diffuseTexture = std::make_unique<Texture>("PELK_Zorvel/Textures/wood.png");
    normalTexture = std::make_unique<Texture>("PELK_Zorvel/Textures/wood-normal.png");
    mesh.upload(program->programHandle, positions, normals, uvs, tangents, bitangents, indices);
}

// The body belongs to the physics world, which releases it.
Track::~Track() = default;

// Only the editor moves a piece, and it re-poses the body itself.
void Track::update(float) {}

void Track::draw() {
    const glm::vec3 origin(modelMatrix[3]);
    const glm::vec3 lightPosition(origin.x + lightOffsetX, origin.y + 6.0f, origin.z + lightOffsetZ);
    drawNormalMapped(*program, *diffuseTexture, *normalTexture, lightPosition, modelMatrix, mesh);
}

void Track::drawDepth() { mesh.drawDepth(); }

}  // namespace pelk::scene
