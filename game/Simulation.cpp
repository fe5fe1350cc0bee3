#include "game/Simulation.h"

#include "game/Controls.h"
#include "game/RaceRules.h"
#include "game/Rotationposition.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneObject.h"

#include <algorithm>

namespace pelk {

Simulation::Simulation(Controls* controller, PhysicsWorld* world, scene::SceneObject* marbleObject,
                       RaceRules* rules, Rotationposition* circle)
    : controls(controller),
      physics(world),
      marble(marbleObject),
      referee(rules),
      lightCircle(circle),
      fallWatch(fallHeight(*controller->trackList)) {}

float Simulation::fallHeight(const std::vector<scene::SceneObject*>& pieces) {
    float lowest = 0.0f;
    bool any = false;
    for (const scene::SceneObject* piece : pieces) {
        const float y = piece->modelMatrix[3].y;
        lowest = any ? std::min(lowest, y) : y;
        any = true;
    }
    return lowest - 3.0f;
}

const GameEvents& Simulation::step(double dt) {
    events.clear();
    controls->update();
    // The controller's own events first: a race it starts is reported by the referee.
    controls->takeEvents(events);
    referee->takeEvents(events);
    physics->dynamicsWorld->stepSimulation(static_cast<float>(dt), 10, 1.0f / 60.0f);
    marble->modelMatrix = physics->getMarbleModelMatrix();
    // The head is posed from the pose the render draws, or it would trail the marble by
    // a frame's travel.
    marble->update(static_cast<float>(dt));
    // A race goes on under the editor, but nothing raced while editing counts: leaving
    // the editor restarts the race.
    if (!controls->editMode) referee->checkRace();
    referee->takeEvents(events);
    if (lightCircle) lightCircle->advance(dt);

    const bool started = std::any_of(events.begin(), events.end(), [](const GameEvent& event) {
        return event.kind == GameEventKind::RaceStarted;
    });
    // The editor may have moved the course's lowest piece since the last race.
    if (started) fallWatch = FallWatch(fallHeight(*controls->trackList));
    if (referee->state == GameState::Playing && !controls->editMode &&
        fallWatch.update(marble->modelMatrix[3].y)) {
        events.push_back({GameEventKind::MarbleFell});
    }
    return events;
}

}  // namespace pelk
