/*
 * Draws rings with a plain colour picture and no lighting. The constructor gets the mesh buffers
 * and the picture from the shared assets; draw sets the model matrix and the sampler, and relies
 * on the caller for the view and projection.
 */
#include "effects/RingLook.h"

#include "platform/DataPaths.h"
#include "scene/AssetCache.h"
#include "scene/PlainObject.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <glm/gtc/type_ptr.hpp>

namespace pelk {

RingLook::RingLook(const ShaderProgram* shader, SceneAssets& assets) : program(shader) {
    const std::string path = std::string(data::objectFolder) + "ring.obj";
    // The filler holds path by reference and is therefore only usable during this constructor.
    mesh = assets.meshBuffers(path, program->programHandle(), [this, &path, &assets](scene::MeshBuffers& buffers) {
        std::vector<glm::vec3> cornerPositions, positions, normals, cornerNormals;
        std::vector<glm::vec2> cornerUvs, uvs;
        std::vector<std::uint16_t> indices;
        scene::PlainObject reader;
        reader.loadObjMesh(path, cornerPositions, cornerUvs, cornerNormals, assets.files());
        // Turns the corner arrays read from the file into the indexed arrays that upload takes.
        // Indices are 16 bits wide, so they can address at most 65536 vertices.
        reader.buildSequentialIndex(cornerPositions, cornerUvs, cornerNormals, indices, positions, uvs, normals);
        buffers.upload(program->programHandle(), positions, normals, uvs, indices);
    });
    colorTexture = assets.texture(std::string(data::textureFolder) + "ring.jpg");
}

void RingLook::draw(const glm::mat4& model, const glm::vec3&) const {
    glUseProgram(program->programHandle());
    // The sampler is pointed at unit 0, the unit the picture is bound to next.
    glUniform1i(program->uniform("color_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture->handle());
    glUniformMatrix4fv(program->uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
    mesh->draw();
}

void RingLook::drawDepth() const { mesh->drawDepth(); }

float RingLook::radius() const { return mesh->radius; }

}  // namespace pelk
