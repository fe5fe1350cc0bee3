#pragma once
// Process-wide values and the long-lived objects built by setupGame().
// Game setup owns every object pointed to here; everything else only borrows.
#include <glm/glm.hpp>

#include <vector>

namespace pelk {

namespace scene {
class SceneObject;
class Ring;
class Murble;
class Light;
class ParticleRenderer;
}  // namespace scene

class GaussBlur;
class ShaderProgram;
class PhysicsWorld;
class MyCollision;
class ShadowMap;
class Controls;
class TextRenderer;
class SkyBox;
class Rotationposition;
class ViewFrustum;

// Window size (never changes after the window exists) and the last frame interval.
extern int windowWidth;   // 1680 unless the command line says otherwise
extern int windowHeight;  // 1050 unless the command line says otherwise
extern double frameTime;  // seconds between the starts of the last two frames

// The controller's camera, copied at the start of each frame update.
extern glm::mat4 viewMatrix;
extern glm::mat4 projectionMatrix;

// Rings and pieces not drawn in the last race frame.
extern int culledCount;

// The course: piece i owns physics body i; a ring's position in the list is its index.
extern std::vector<scene::SceneObject*> trackList;
extern std::vector<scene::Ring*> ringList;

extern GaussBlur* gaussBlur;
extern ShaderProgram* textureProgram;
extern ShaderProgram* gaussProgram;
extern ShaderProgram* colorProgram;
extern ShaderProgram* defaultProgram;
extern ShaderProgram* normalmapProgram;
extern ShaderProgram* lampertPhongProgram;
extern ShaderProgram* skyBoxProgram;
extern PhysicsWorld* physicsWorld;
extern scene::Murble* murble;
extern MyCollision* myCollision;
extern ShadowMap* shadowMap;
extern Controls* controls;
extern TextRenderer* textRenderer;
extern SkyBox* skyBox;
extern scene::ParticleRenderer* particleRenderer;
extern scene::Light* light;
extern Rotationposition* rotationPosition;
extern ViewFrustum* viewFrustum;

}  // namespace pelk
