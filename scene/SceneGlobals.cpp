/*
 * Defines the globals shared across the scene code; the matrices start as identity and the
 * pointers as null, so nothing may be used through them until setup assigns them.
 */
#include "scene/SceneGlobals.h"

namespace pelk {

glm::mat4 viewMatrix(1.0f);
glm::mat4 projectionMatrix(1.0f);

int culledCount = 0;

ShaderProgram* textureProgram = nullptr;
ShaderProgram* gaussProgram = nullptr;
ShaderProgram* colorProgram = nullptr;
ShaderProgram* defaultProgram = nullptr;
ShaderProgram* normalmapProgram = nullptr;
ShaderProgram* lampertPhongProgram = nullptr;
ShaderProgram* skyBoxProgram = nullptr;
scene::Murble* murble = nullptr;
scene::Light* light = nullptr;
ViewFrustum* viewFrustum = nullptr;
SceneAssets* sceneAssets = nullptr;

}  // namespace pelk
