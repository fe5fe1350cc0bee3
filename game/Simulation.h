#pragma once
#include "game/race/FallWatch.h"
#include "game/race/GameEvent.h"
#include "platform/PassHook.h"

#include <vector>

namespace pelk {

class Controls;
class PhysicsWorld;
class RaceRules;
class Rotationposition;
struct DrawnCourse;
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

    // dt in seconds, the frame loop's one reading of the wall clock: the controller counts
    // it as its own time; the world covers the frame in sub-steps of 1/60 s, up to a
    // quarter second; a longer frame's rest is not raced either (the race clock counts
    // sub-steps), so a slow machine races the same race, only in coarser frames. The
    // circling light is no part of the race: it turns by the whole frame.
    // Returns what happened in this step, in order (valid until the next step).
    const GameEvents& step(double dt);

    // A little below the lowest piece of the course: where the marble has fallen off.
    static float fallHeight(const DrawnCourse& course);

    static constexpr double subStep = 1.0 / 60.0;
    static constexpr double longestFrame = 0.25;  // seconds simulated at most per step

    Controls* controls;
    PhysicsWorld* physics;
    scene::SceneObject* marble;
    RaceRules* referee;
    Rotationposition* lightCircle;  // may be null
    // The game's own step names its phases to a listening benchmark; the autopilot's
    // races on workers have no hook.
    const PassHook* passes = nullptr;

private:
    GameEvents events;
    double carried = 0.0;  // seconds the world was given past its last sub-step
    FallWatch fallWatch;
};

}  // namespace pelk
