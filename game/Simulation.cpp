#include "game/Simulation.h"

#include "game/Controls.h"
#include "game/RaceRules.h"
#include "game/Rotationposition.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneObject.h"

namespace pelk {

Simulation::Simulation(Controls* controller, PhysicsWorld* world, scene::SceneObject* marbleObject,
                       RaceRules* rules, Rotationposition* circle)
    : controls(controller), physics(world), marble(marbleObject), referee(rules), lightCircle(circle) {}

void Simulation::step(double dt) {
    controls->update();
    physics->dynamicsWorld->stepSimulation(static_cast<float>(dt), 10, 1.0f / 60.0f);
    marble->modelMatrix = physics->getMarbleModelMatrix();
    // The head is posed from the pose the render draws, or it would trail the marble by
    // a frame's travel.
    marble->update(static_cast<float>(dt));
    // A race goes on under the editor, but nothing raced while editing counts: leaving
    // the editor restarts the race.
    if (!controls->editMode) referee->checkRace();
    if (lightCircle) lightCircle->advance(dt);
}

}  // namespace pelk
