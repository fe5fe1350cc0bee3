#pragma once
// The shared shader programs, the frame's camera and the scene objects that live as
// long as the game. Game setup creates and releases them; everything else borrows.
#include <glm/glm.hpp>

namespace pelk {

class SceneAssets;
class ShaderProgram;
class ViewFrustum;
namespace scene {
class Murble;
class Light;
}  // namespace scene

// The controller's camera, copied at the start of each frame update.
extern glm::mat4 viewMatrix;
extern glm::mat4 projectionMatrix;

// Rings and pieces not drawn in the last race frame.
extern int culledCount;

extern ShaderProgram* textureProgram;
extern ShaderProgram* gaussProgram;
extern ShaderProgram* colorProgram;
extern ShaderProgram* defaultProgram;
extern ShaderProgram* normalmapProgram;
extern ShaderProgram* lampertPhongProgram;
extern ShaderProgram* skyBoxProgram;
extern scene::Murble* murble;
extern scene::Light* light;
extern ViewFrustum* viewFrustum;
extern SceneAssets* sceneAssets;

}  // namespace pelk
