/*
 * Defines the process-wide window size, timing, camera matrices, course lists and borrowed object
 * pointers.
 */
#include "app/Globals.h"

namespace pelk {

int windowWidth = 1680;
int windowHeight = 1050;
// Seconds between the starts of the last two frames, measured by runGame before updateFrame uses
// it.
double frameTime = 0.0;

glm::mat4 viewMatrix(1.0f);
glm::mat4 projectionMatrix(1.0f);

int culledCount = 0;

// Game's destructor deletes every entry of both lists, so none may appear twice.
std::vector<scene::SceneObject*> trackList;
std::vector<scene::Ring*> ringList;

// Game::resize replaces this object: a copy of the pointer kept across it would dangle.
GaussBlur* gaussBlur = nullptr;
ShaderProgram* textureProgram = nullptr;
ShaderProgram* gaussProgram = nullptr;
ShaderProgram* colorProgram = nullptr;
ShaderProgram* defaultProgram = nullptr;
ShaderProgram* normalmapProgram = nullptr;
ShaderProgram* lampertPhongProgram = nullptr;
ShaderProgram* skyBoxProgram = nullptr;
PhysicsWorld* physicsWorld = nullptr;
scene::Murble* murble = nullptr;
MyCollision* myCollision = nullptr;
ShadowMap* shadowMap = nullptr;
Controls* controls = nullptr;
TextRenderer* textRenderer = nullptr;
SkyBox* skyBox = nullptr;
scene::ParticleRenderer* particleRenderer = nullptr;
scene::Light* light = nullptr;
Rotationposition* rotationPosition = nullptr;
ViewFrustum* viewFrustum = nullptr;

}  // namespace pelk
