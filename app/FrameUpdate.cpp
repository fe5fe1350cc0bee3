#include "app/Game.h"
#include "app/Globals.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "game/Controls.h"
#include "game/Simulation.h"
#include "scene/Murble.h"
#include "scene/ViewFrustum.h"

namespace pelk {

void updateFrame() {
    const double dt = frameTime;
    Simulation(controls, physicsWorld, murble, myCollision, rotationPosition).step(dt);
    // What the race frame draws from: the controller's camera, the trail, the culling volume.
    projectionMatrix = controls->projection;
    viewMatrix = controls->view;
    particleRenderer->simulate(static_cast<float>(dt), glm::vec3(murble->modelMatrix[3]));
    viewFrustum->setCamera(controls->eye, controls->center, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace pelk
