/*
 * Collects the steps of a live race into a run that can be raced again from a fresh game. stepped
 * is the entry point: it turns the controller's state into a step, lets the events start, time or
 * finish the run, appends the step, and finally decides whether the run is complete or dropped.
 * current is the run under way and finished the last complete one, so a dropped race leaves the
 * finished run as it was. keptOut and previousHeld carry the key state from one step to the next.
 */
#include "replay/ReplayRecorder.h"

#include "game/Controls.h"
#include "ghost/CourseDigest.h"
#include "track/DrawnCourse.h"

namespace pelk::replay {

namespace {

constexpr std::uint64_t bit(Action action) { return std::uint64_t{1} << static_cast<int>(action); }

constexpr std::uint64_t steering =
    bit(Action::SteerForward) | bit(Action::SteerBack) | bit(Action::SteerLeft) | bit(Action::SteerRight);
// What may start a race: the run's first step starts it with Enter alone.
constexpr std::uint64_t startKeys = bit(Action::StartRace) | bit(Action::QuickRestart) | bit(Action::ToggleEditor);

}  // namespace

// Room for the longest run is taken once; start clears the steps without giving it up, so adding
// steps during a race does not reallocate.
ReplayRecorder::ReplayRecorder(const DrawnCourse& drawn) : course(drawn) {
    current.steps.reserve(ReplayRun::kMaxSteps);
}

void ReplayRecorder::start(const ReplayStep& step) {
    current.courseDigest = ghost::courseDigest(course);
    current.steps.clear();
    const std::size_t rings = course.rings.size();
    current.ringTimes.assign(rings < ReplayRun::kMaxRings ? rings : ReplayRun::kMaxRings,
                             ReplayRun::kNoTime);
    current.finishTime = 0.0;
    current.finalPosition = glm::vec3(0.0f);
    // Two groups are kept out: keys carried over from the step before without a new press,
    // steering excepted, and the start keys, however they were pressed. A held steer-left stays
    // in; a held quick restart does not. The start key is then put back into the first step alone.
    keptOut = (step.held & previousHeld & ~step.pressed & ~steering) | ((step.held | step.pressed) & startKeys);
    ReplayStep first = step;
    first.held = (step.held & ~keptOut) | bit(Action::StartRace);
    first.pressed = (step.pressed & ~keptOut) | bit(Action::StartRace);
    current.steps.push_back(first);
    active = true;
}

ReplayStep ReplayRecorder::takenStep(double dt, const Controls& controls) {
    ReplayStep step;
    step.dt = dt;
    step.held = actionBits(controls.takenActions().held);
    step.pressed = actionBits(controls.takenActions().began);
    step.yaw = controls.takenYaw();
    step.pitch = controls.takenPitch();
    step.options = (controls.autoPuttingBack().on ? kAutoPutBack : 0u) | (controls.following().on ? kFollowCamera : 0u);
    return step;
}

void ReplayRecorder::stepped(double dt, const Controls& controls, const GameEvents& events, bool racing,
                             const glm::vec3& marble) {
    const ReplayStep step = takenStep(dt, controls);
    bool started = false;
    bool ended = false;
    // Cleared on every call, so it holds for one step only.
    justFinished = false;
    for (const GameEvent& event : events) {
        switch (event.kind) {
            case GameEventKind::RaceStarted:
                start(step);
                started = true;
                break;
            case GameEventKind::RingTaken:
                if (active && event.ring >= 0 && static_cast<std::size_t>(event.ring) < current.ringTimes.size() &&
                    current.ringTimes[static_cast<std::size_t>(event.ring)] == ReplayRun::kNoTime) {
                    current.ringTimes[static_cast<std::size_t>(event.ring)] = event.raceTime;
                }
                break;
            case GameEventKind::RaceFinished:
                if (active) {
                    current.finishTime = event.raceTime;
                    current.finalPosition = marble;
                    ended = true;
                }
                break;
            default: break;
        }
    }
    // start has already stored the step the race began in; adding it here too would record it
    // twice.
    if (active && !started) {
        // Bits can only leave the mask. A key let go, or pressed anew in this very step, is
        // dropped from it before the masking below, so the new press is recorded.
        keptOut &= step.held & ~step.pressed;
        if (current.steps.size() >= ReplayRun::kMaxSteps) {
            active = false;
        } else {
            ReplayStep kept = step;
            kept.held &= ~keptOut;
            kept.pressed &= ~keptOut;
            current.steps.push_back(kept);
        }
    }
    // Kept unmasked and updated even when no run is active, since the next start needs to know
    // what was held just before it.
    previousHeld = step.held;
    if (!active) return;
    if (ended) {
        // The finishing step was appended above, so it is the last of the copied run. The finish
        // is tested before racing, because a finished race may no longer count as running.
        finished = current;
        haveFinished = true;
        justFinished = true;
        active = false;
    } else if (!racing) {
        active = false;  // the editor, the win-screen key or another course ended it
    }
}

}  // namespace pelk::replay
