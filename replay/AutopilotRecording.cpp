/*
 * Steps a race under the autopilot at a fixed 1/60 second, feeding every step to the recorder
 * until it has a finished run, stops recording or the frame limit is reached.
 */
#include "replay/AutopilotRecording.h"

#include "replay/ReplayRace.h"
#include "replay/ReplayRecorder.h"

namespace pelk::replay {

std::optional<ReplayRun> AutopilotRecording::record(const Course& course, long long frameLimit) {
    ReplayRace race(course);
    race.world.controls.setActionSource(&race.world.autopilot);
    ReplayRecorder recorder(race.world.drawn);
    race.world.autopilot.pressStart();
    constexpr double dt = 1.0 / 60.0;
    for (long long frame = 0; frame < frameLimit; ++frame) {
        const GameEvents& events = race.step(dt);
        recorder.stepped(dt, race.world.controls, events, race.racing(), race.marblePosition());
        // Asked before recording(), so a recorder that stopped because its run is complete is not
        // taken for a failure.
        if (recorder.hasFinishedRun()) return recorder.finishedRun();
        if (!recorder.recording()) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace pelk::replay
