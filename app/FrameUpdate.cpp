#include "app/Game.h"
#include "app/Globals.h"
#include "app/Rotationposition.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "scene/Murble.h"
#include "scene/ViewFrustum.h"

namespace pelk {

void updateFrame() {
    const double dt = frameTime;
    controls->update();
    projectionMatrix = controls->projection;
    viewMatrix = controls->view;
    // The head is posed from last step's pose; the render draws the new one.
    murble->update(static_cast<float>(dt));
    // A slow frame advances the world by at most 10 sub-steps of 1/60 s.
    physicsWorld->dynamicsWorld->stepSimulation(static_cast<float>(dt), 10, 1.0f / 60.0f);
    murble->modelMatrix = physicsWorld->getMarbleModelMatrix();
    myCollision->checkRace();
    rotationPosition->advance(dt);
    particleRenderer->simulate(static_cast<float>(dt), glm::vec3(murble->modelMatrix[3]));
    viewFrustum->setCamera(controls->eye, controls->center, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace pelk
