#pragma once
// Races a recorded run again without a window: the run's steps, with their dt, actions
// and camera angles, through the one simulation step of a private race of the course.
#include "replay/ReplayRace.h"
#include "replay/ReplayRun.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace pelk::replay {

// What racing the run again gave.
struct ReplayOutcome {
    bool finished = false;          // every ring taken: the race ended by the rules
    double finishTime = 0.0;        // ms, when finished
    std::size_t finishStep = 0;     // the step it finished in
    std::vector<double> ringTimes;  // by ring index; ReplayRun::kNoTime where not taken
    glm::vec3 finalPosition{0.0f};  // the marble after the finishing step (or the last)
};

class ReplayPlayer {
public:
    // The course is loaded into a private race of its own.
    // log (not owned): where the race's pieces say what they say.
    ReplayPlayer(const Course& course, platform::Log& log);

    // Every step of the run, stopping at the finish. Once per player: the race goes on
    // from where the run left it.
    ReplayOutcome play(const ReplayRun& run);
    // "" when outcome is the race the run recorded, to the bit; otherwise the first
    // difference, in a phrase.
    static std::string difference(const ReplayRun& run, const ReplayOutcome& outcome);

    std::uint64_t courseDigest() const { return race.courseDigest(); }

private:
    ReplayRace race;
};

}  // namespace pelk::replay
