#pragma once
#include "game/FallWatch.h"
#include "game/GameEvent.h"

#include <vector>

namespace pelk {

class Controls;
class PhysicsWorld;
class RaceRules;
class Rotationposition;
namespace scene {
class SceneObject;
}  // namespace scene

// One step of the game's world, without drawing: the controller, the physics, the
// marble's head, the race rules and the circling light, in the frame update's order.
// The frame update, the autopilot's races and everything that records a race call
// this one step; drawing reads the state it leaves. Borrows everything.
class Simulation {
public:
    Simulation(Controls* controls, PhysicsWorld* physics, scene::SceneObject* marble, RaceRules* referee,
               Rotationposition* lightCircle);

    // dt in seconds; a slow frame advances the world by at most 10 sub-steps of 1/60 s.
    // Returns what happened in this step, in order (valid until the next step).
    const GameEvents& step(double dt);

    // A little below the lowest piece of the course: where the marble has fallen off.
    static float fallHeight(const std::vector<scene::SceneObject*>& pieces);

    Controls* controls;
    PhysicsWorld* physics;
    scene::SceneObject* marble;
    RaceRules* referee;
    Rotationposition* lightCircle;  // may be null

private:
    GameEvents events;
    FallWatch fallWatch;
};

}  // namespace pelk
