#include "track/Track.h"

#include "physics/PhysicsWorld.h"
#include "platform/DataPaths.h"
#include "scene/NormalMapping.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <utility>

namespace pelk::scene {

Track::Track(const glm::mat4& model, ShaderProgram* shader, PhysicsWorld* world, std::string basePath)
    : SceneObject(model), program(shader), physics(world) {
    const std::size_t slash = basePath.rfind('/');
    name = slash == std::string::npos ? basePath : basePath.substr(slash + 1);

    // Neither read is checked: a missing mesh draws nothing, a missing collision
    // file gives a body without triangles; either way piece i keeps body i. Without a
    // program there is no GL: the piece is its placement and its body only.
    if (program) {
        mesh = MeshBuffers::shared(basePath + ".obj", program->programHandle, [this, &basePath](MeshBuffers& buffers) {
            std::vector<glm::vec3> positions, normals, tangents, bitangents;
            std::vector<glm::vec2> uvs;
            std::vector<std::uint16_t> indices;
            loadNormalMappedMesh(*this, basePath + ".obj", indices, positions, uvs, normals, tangents, bitangents);
            buffers.upload(program->programHandle, positions, normals, uvs, tangents, bitangents, indices);
        });
    }
    bodyIndex = physics->addSharedTrackBody(basePath + ".stl", modelMatrix, [this, &basePath] {
        std::vector<glm::vec3> collisionVertices;
        loadStlPositions(basePath + ".stl", collisionVertices);
        return collisionVertices;
    });

    if (!program) return;
    const std::string pictures = data::textureFolder;
    diffuseTexture = Texture::shared(pictures + "wood.png");
    normalTexture = Texture::shared(pictures + "wood-normal.png");
}

// The body belongs to the physics world, which releases it.
Track::~Track() = default;

// Only the editor moves a piece, and it re-poses the body itself.
void Track::update(float) {}

void Track::draw() {
    if (!program) return;
    const glm::vec3 origin(modelMatrix[3]);
    const glm::vec3 lightPosition(origin.x + lightOffsetX, origin.y + 6.0f, origin.z + lightOffsetZ);
    drawNormalMapped(*program, *diffuseTexture, *normalTexture, lightPosition, modelMatrix, *mesh);
}

void Track::drawDepth() {
    if (program) mesh->drawDepth();
}

}  // namespace pelk::scene
