#pragma once
// Builds the run of the race being driven from the steps the game takes: what the
// controller took for each step (its actions, the camera's angles after the look, the
// options in force), with the step's dt. A race starts a run with the step it started in,
// each later step is added, and the finish completes it.
// A run given up on (the editor, another course, the win-screen key, too many steps) is
// dropped; the next race starts a new one.
//
// The first step is made to start the race the way a fresh game would: with Enter, and
// without any key already held before it (which in a fresh game would be a new press).
// Such keys stay out of the run until they are let go or pressed anew. The steering keys are kept: held
// is all they mean.
#include "game/race/GameEvent.h"
#include "replay/ReplayRun.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk {
class Controls;
struct DrawnCourse;
}  // namespace pelk

namespace pelk::replay {

class ReplayRecorder {
public:
    // The course raced (not owned): its digest and ring count are taken as a race starts.
    explicit ReplayRecorder(const DrawnCourse& drawn);

    // After every Simulation::step of dt, with the controller it updated and the step's
    // events: whether a race by the rules runs after it (not the editor's, not a shown win
    // screen) and where the marble is.
    void stepped(double dt, const Controls& controls, const GameEvents& events, bool racing, const glm::vec3& marble);

    // What the controller took for its last update, as a step of dt.
    static ReplayStep takenStep(double dt, const Controls& controls);
    // A run is being recorded now.
    bool recording() const { return active; }
    // The last run that reached the finish (kept until the next finish); valid when
    // hasFinishedRun().
    bool hasFinishedRun() const { return haveFinished; }
    // The last step given finished the run being recorded.
    bool finishedThisStep() const { return justFinished; }
    const ReplayRun& finishedRun() const { return finished; }

private:
    void start(const ReplayStep& step);

    const DrawnCourse& course;
    ReplayRun current;
    ReplayRun finished;
    bool active = false;
    bool haveFinished = false;
    bool justFinished = false;
    std::uint64_t previousHeld = 0;  // the step before, as polled
    std::uint64_t keptOut = 0;       // keys held since before the race, until let go
};

}  // namespace pelk::replay
