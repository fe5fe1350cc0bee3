/*
 * Gives track pieces their normal-mapped wooden look. The constructor gets the mesh buffers and
 * both pictures from the shared assets, and the draw calls combine them with a model matrix given
 * by the caller. No placement is kept here, so one look can serve several pieces.
 */
#include "effects/PieceLook.h"

#include "platform/DataPaths.h"
#include "scene/NormalMapping.h"
#include "scene/PlainObject.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

namespace pelk {

PieceLook::PieceLook(const std::string& basePath, const ShaderProgram* shader, SceneAssets& assets)
    : program(shader) {
    const std::string path = basePath + ".obj";
    // The filler captures the local path by reference, so it has to run before this constructor
    // returns.
    mesh = assets.meshBuffers(path, program->programHandle(), [this, &path, &assets](scene::MeshBuffers& buffers) {
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint16_t> indices;
        scene::PlainObject reader;
        scene::loadNormalMappedMesh(reader, path, indices, positions, uvs, normals, tangents, bitangents,
                                    assets.files());
        buffers.upload(program->programHandle(), positions, normals, uvs, tangents, bitangents, indices);
    });
    const std::string pictures = data::textureFolder;
    diffuseTexture = assets.texture(pictures + "wood.png");
    normalTexture = assets.texture(pictures + "wood-normal.png");
}

void PieceLook::draw(const glm::mat4& model, const glm::vec3& lightPosition) const {
    scene::drawNormalMapped(*program, *diffuseTexture, *normalTexture, lightPosition, model, *mesh);
}

void PieceLook::drawDepth() const { mesh->drawDepth(); }

// Measured in the mesh's own units: no model matrix, and so no scale, enters here.
float PieceLook::radius() const { return mesh->radius; }

}  // namespace pelk
