#include "effects/PieceLook.h"

#include "platform/DataPaths.h"
#include "scene/NormalMapping.h"
#include "scene/PlainObject.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

namespace pelk {

PieceLook::PieceLook(const std::string& basePath, const ShaderProgram* shader, platform::Log& log) : program(shader) {
    const std::string path = basePath + ".obj";
    mesh = scene::MeshBuffers::shared(path, program->programHandle(), [this, &path, &log](scene::MeshBuffers& buffers) {
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint16_t> indices;
        scene::PlainObject reader;
        scene::loadNormalMappedMesh(reader, path, indices, positions, uvs, normals, tangents, bitangents, log);
        buffers.upload(program->programHandle(), positions, normals, uvs, tangents, bitangents, indices);
    });
    const std::string pictures = data::textureFolder;
    diffuseTexture = Texture::shared(pictures + "wood.png", log);
    normalTexture = Texture::shared(pictures + "wood-normal.png", log);
}

void PieceLook::draw(const glm::mat4& model, const glm::vec3& lightPosition) const {
    scene::drawNormalMapped(*program, *diffuseTexture, *normalTexture, lightPosition, model, *mesh);
}

void PieceLook::drawDepth() const { mesh->drawDepth(); }

float PieceLook::radius() const { return mesh->radius; }

}  // namespace pelk
