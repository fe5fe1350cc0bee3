#pragma once
#include "game/input/Action.h"

#include <glm/glm.hpp>

namespace pelk {

class PhysicsWorld;
class RaceRules;

// A driver that sees only what a player sees: the marble's position and motion and
// the next ring. It steers the velocity toward that ring and brakes when too fast for
// the turn still to make; it never touches the camera.
class Autopilot : public ActionSource {
public:
    Autopilot(const PhysicsWorld* physics, const RaceRules* referee);

    void poll(ActionState& state) override;
    // Steers anew from the marble's motion now, as poll would; other actions stay.
    void steerBetweenFrames(ActionState& state) override;
    // The next poll also presses StartRace (once).
    void pressStart() { startPending = true; }

    // Which of forward, back, left and right to hold for a marble at position with
    // velocity, heading for ring (exposed for tests).
    static void chooseSteering(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& ring,
                               ActionState& state);

private:
    // Which steering keys to hold for the marble's motion now, toward the next ring.
    void steer(ActionState& state) const;

    const PhysicsWorld* physics;
    const RaceRules* referee;
    bool startPending = false;
};

}  // namespace pelk
