#include "track/Ring.h"

#include "platform/DataPaths.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace pelk::scene {

Ring::Ring(const glm::mat4& model, ShaderProgram* shader) : SceneObject(model), program(shader) {
    // Without a program there is no GL: the ring is its placement only.
    if (!program) return;
    const std::string path = std::string(data::objectFolder) + "ring.obj";
    mesh = MeshBuffers::shared(path, program->programHandle, [this, &path](MeshBuffers& buffers) {
        std::vector<glm::vec3> cornerPositions, positions, normals, cornerNormals;
        std::vector<glm::vec2> cornerUvs, uvs;
        std::vector<std::uint16_t> indices;
        // Without its mesh a ring still has a position and can be collected.
        loadObjMesh(path, cornerPositions, cornerUvs, cornerNormals);
        buildSequentialIndex(cornerPositions, cornerUvs, cornerNormals, indices, positions, uvs, normals);
        buffers.upload(program->programHandle, positions, normals, uvs, indices);
    });
    colorTexture = Texture::shared(std::string(data::textureFolder) + "ring.jpg");
}

Ring::~Ring() = default;

// Rotating on the right spins the ring in place: column 3 is untouched.
void Ring::update(float deltaTime) {
    modelMatrix = glm::rotate(modelMatrix, glm::radians(90.0f * deltaTime), glm::vec3(0.0f, 1.0f, 0.0f));
}

void Ring::draw() {
    if (!program) return;
    glUseProgram(program->programHandle);
    glUniform1i(program->uniform("color_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture->handle);
    glUniformMatrix4fv(program->uniform("model"), 1, GL_FALSE, glm::value_ptr(modelMatrix));
    mesh->draw();
}

void Ring::drawDepth() {
    if (program) mesh->drawDepth();
}

}  // namespace pelk::scene
