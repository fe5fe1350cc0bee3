/*
 * Turns the marble's motion and the next ring into held steering keys. poll and steerBetweenFrames
 * both end in steer, which picks the ring and passes the poses to chooseSteering. That one only
 * presses keys and releases none, so both callers clear the old steering first.
 */
#include "game/autopilot/Autopilot.h"

#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/DrawnCourse.h"

#include <cmath>

namespace pelk {

Autopilot::Autopilot(const PhysicsWorld* world, const RaceRules* rules) : physics(world), referee(rules) {}

void Autopilot::chooseSteering(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& ring,
                               ActionState& state) {
    const glm::vec2 toRing(ring.x - position.x, ring.z - position.z);
    const glm::vec2 heading(velocity.x, velocity.z);
    const float speed = glm::length(heading);
    const float distance = glm::length(toRing);
    // Either length at zero would make the divisions below fail, so a marble at rest or level with
    // the ring just holds forward.
    if (speed < 1e-3f || distance < 1e-3f) {
        state.set(Action::SteerForward);
        return;
    }
    const glm::vec2 h = heading / speed;
    const glm::vec2 t = toRing / distance;
    // Signed turn from the motion to the ring; positive is to the left, where A pushes
    // (for motion along +x, left is -z when +y is up).
    const float turn = std::atan2(h.y * t.x - h.x * t.y, glm::dot(h, t));
    // Within 0.05 rad of the ring neither side key is held, which leaves a dead zone around
    // straight ahead.
    if (turn > 0.05f) state.set(Action::SteerLeft);
    if (turn < -0.05f) state.set(Action::SteerRight);
    // Between 0.3 and 0.6 rad the marble may coast: at turn 0.4 and speed 6 only left is held,
    // since 6 is under 9 and the turn is too wide for forward.
    const float wantedSpeed = std::abs(turn) > 0.6f ? 4.0f : 9.0f;
    if (speed > wantedSpeed) {
        state.set(Action::SteerBack);
    } else if (std::abs(turn) < 0.3f) {
        state.set(Action::SteerForward);
    }
}

void Autopilot::poll(ActionState& state) {
    state = ActionState{};
    if (startPending) {
        state.set(Action::StartRace);
        startPending = false;
    }
    steer(state);
}

void Autopilot::steerBetweenFrames(ActionState& state) {
    // A pending start is not consumed here; it waits for the next poll.
    for (Action action : {Action::SteerForward, Action::SteerBack, Action::SteerLeft, Action::SteerRight}) {
        state.set(action, false);
    }
    steer(state);
}

void Autopilot::steer(ActionState& state) const {
    if (!physics || !physics->marbleBody || !referee || !referee->course) return;
    const auto& rings = referee->course->rings;
    // Rings are taken in course order, not by nearness; with all of them collected no steering key
    // is pressed.
    std::size_t next = 0;
    while (next < rings.size() && referee->isCollected(static_cast<int>(next))) ++next;
    if (next >= rings.size()) return;

    // The drawn pose, as a player sees it.
    const glm::vec3 position(physics->getMarbleModelMatrix()[3]);
    const btVector3& v = physics->marbleBody->getLinearVelocity();
    chooseSteering(position, glm::vec3(v.x(), v.y(), v.z()),
                   glm::vec3(rings[next]->modelMatrix[3]), state);
}

}  // namespace pelk
