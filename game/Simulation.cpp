#include "game/Simulation.h"

#include "game/Controls.h"
#include "game/race/RaceRules.h"
#include "game/race/Rotationposition.h"
#include "physics/PhysicsWorld.h"
#include "platform/PassHook.h"
#include "scene/SceneObject.h"
#include "track/DrawnCourse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pelk {

namespace {

bool has(const GameEvents& events, GameEventKind kind) {
    return std::any_of(events.begin(), events.end(), [kind](const GameEvent& event) { return event.kind == kind; });
}

}  // namespace

Simulation::Simulation(Controls* controller, PhysicsWorld* world, scene::SceneObject* marbleObject,
                       RaceRules* rules, Rotationposition* circle)
    : controls(controller),
      physics(world),
      marble(marbleObject),
      referee(rules),
      lightCircle(circle),
      fallWatch(fallHeight(controller->drawn())) {}

float Simulation::fallHeight(const DrawnCourse& course) {
    float lowest = 0.0f;
    bool any = false;
    for (const auto& piece : course.pieces) {
        const float y = piece->modelMatrix[3].y;
        lowest = any ? std::min(lowest, y) : y;
        any = true;
    }
    return lowest - 3.0f;
}

const GameEvents& Simulation::step(double dt) {
    events.clear();
    // The time since the last step passed paused: the world does not race it.
    const bool wasPaused = controls->pausing().paused();
    // What the world covers this frame; the rest of a longer frame is lost to the race too.
    const double simulated = std::clamp(std::isfinite(dt) ? dt : 0.0, 0.0, longestFrame);
    controls->update(dt);
    if (passes) passes->done("controls");
    // The controller's own events first: a race it starts is reported by the referee.
    controls->takeEvents(events);
    referee->takeEvents(events);
    const bool restarted = has(events, GameEventKind::RaceStarted);
    controls->pausing().settle(events);
    // A race counts its sub-steps from its start, wherever the frames before left them:
    // the same input races the same race (a replay is raced from the same first sub-step).
    if (restarted) {
        carried = 0.0;
        physics->dynamicsWorld->restartSubSteps();
    }
    if (wasPaused && !restarted) {
        if (physics->marbleBody) physics->marbleBody->clearForces();
        controls->follow(events);
        return events;
    }
    // The frame goes in pieces that each end where Bullet takes a sub-step (the first
    // finishes the sub-step the last frame began), each looking for rings, so a fast marble
    // cannot pass through one between two looks. Bullet clears the forces after each
    // piece: the steering pushes again. A 60 Hz frame is one piece, as it always was.
    const double begun = carried;
    const double total = begun + simulated;
    const int whole = static_cast<int>(std::floor(total / subStep + 1e-9));
    carried = std::max(0.0, total - whole * subStep);
    const int pieces = whole == 0 ? 1 : whole + (carried > 1e-9 ? 1 : 0);
    for (int piece = 0; piece < pieces; ++piece) {
        const double length = whole == 0   ? simulated
                              : piece == 0  ? std::max(0.0, subStep - begun)
                              : piece < whole ? subStep
                                              : carried;
        if (piece > 0) controls->steerAgain();
        // Two: a piece rounded a little short in Bullet's float time is made up in the next.
        const int taken =
            physics->dynamicsWorld->stepSimulation(static_cast<float>(length), 2, static_cast<float>(subStep));
        // The race clock counts the sub-steps Bullet took, so each check reads its own one.
        referee->stepped(static_cast<std::uint32_t>(std::max(0, taken)));
        marble->modelMatrix = physics->getMarbleModelMatrix();
        if (piece + 1 < pieces && !controls->editor().editMode) referee->checkRace();
    }
    if (passes) passes->done("physics");
    // The head is posed from the pose the render draws, or it would trail the marble by
    // a frame's travel.
    marble->update(static_cast<float>(simulated));
    // A race goes on under the editor, but nothing raced while editing counts: leaving
    // the editor restarts the race.
    if (!controls->editor().editMode) referee->checkRace();
    referee->takeEvents(events);
    if (lightCircle) lightCircle->advance(dt);

    // The editor may have moved the course's lowest piece since the last race; a marble
    // put back is above the course again, and a later fall is told again.
    if (has(events, GameEventKind::RaceStarted) || has(events, GameEventKind::MarblePutBack)) {
        fallWatch = FallWatch(fallHeight(controls->drawn()));
    }
    const bool racing = referee->state == GameState::Playing && !controls->editor().editMode;
    if (racing && fallWatch.update(marble->modelMatrix[3].y)) {
        events.push_back({GameEventKind::MarbleFell});
    }
    controls->respawning().showFall(racing && fallWatch.below());
    controls->follow(events);
    return events;
}

}  // namespace pelk
