/*
 * Loads one textured mesh and draws it with a program the object does not own. The constructor
 * reads the mesh through the shared file cache, indexes it and uploads it. The program must
 * outlive the object, since each draw uses it again.
 */
#include "scene/Light.h"

#include "platform/DataPaths.h"
#include "scene/AssetCache.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

namespace pelk::scene {

Light::Light(const glm::mat4& model, ShaderProgram* program, SceneAssets& assets)
    : SceneObject(model), shader(program) {
    std::vector<glm::vec3> cornerPositions;
    std::vector<glm::vec2> cornerUvs;
    std::vector<glm::vec3> cornerNormals;
    loadObjMesh(data::object("light.obj"), cornerPositions, cornerUvs, cornerNormals, assets.files());
    buildSequentialIndex(cornerPositions, cornerUvs, cornerNormals, indices, positions, uvs, normals);
    texture = assets.texture(data::texture("light.jpg"));
    mesh.upload(shader->programHandle(), positions, normals, uvs, indices);
}

Light::~Light() = default;

void Light::update(float) {}

// "model" and "view_proj" belong to the caller: one lamp mesh is drawn above every piece.
void Light::draw() {
    glUseProgram(shader->programHandle());
    // glUniform1i writes to the program in use, so glUseProgram comes first; the 0 matches
    // GL_TEXTURE0 below.
    glUniform1i(shader->uniform("color_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->handle());
    mesh.draw();
}

void Light::drawDepth() {}

}  // namespace pelk::scene
