#pragma once
// A private race (its own world, no window, no file) stepped by whatever dt it is given,
// as the game's frames step the game: what a replay is raced in, and what records the
// autopilot's run for one.
#include "game/autopilot/AutopilotRace.h"

#include <cstdint>

namespace pelk {
struct Course;
}  // namespace pelk

namespace pelk::replay {

class ReplayRace {
public:
    // The course is loaded; the marble rolls from the first position until a race starts.
    explicit ReplayRace(const Course& course);

    // One Simulation::step of dt seconds; what happened in it.
    const GameEvents& step(double dt);
    // The digest of the course as loaded (what a run recorded on it carries).
    std::uint64_t courseDigest() const;
    bool racing() const;
    glm::vec3 marblePosition() const { return glm::vec3(world.marble.modelMatrix[3]); }

    AutopilotRace world;
};

}  // namespace pelk::replay
