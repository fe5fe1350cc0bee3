#pragma once
// The autopilot's race of a course, recorded as a replay: what zorvel-coursegen --replay
// writes and what proves a course's replay.
#include "platform/Log.h"
#include "replay/ReplayRun.h"

#include <optional>

namespace pelk {
struct Course;
}  // namespace pelk

namespace pelk::replay {

class AutopilotRecording {
public:
    // Three simulated minutes at 60 frames a second, as a proving race is given.
    static constexpr long long kFrameLimit = 60 * 180;

    // The autopilot races the course at 60 frames a second (one sub-step a frame, so its
    // steering is a frame's); the run when it finished, nothing when it did not.
    static std::optional<ReplayRun> record(const Course& course, platform::Log& log,
                                           long long frameLimit = kFrameLimit);
};

}  // namespace pelk::replay
