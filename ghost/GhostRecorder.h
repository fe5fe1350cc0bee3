#pragma once
// Records the race being driven, once per frame: the pose the player saw that
// frame (the marble's model matrix after the physics step) at the referee's race
// time. A frame, not a physics sub-step, because the race clock and the ring
// pickups are per frame too, so samples, ring times and the replay share one
// time base; the frame's pose already includes the world's interpolation.
//
// Frames closer than kMinSpacing to the last sample are skipped, so an uncapped
// frame rate cannot fill memory faster than 100 samples a second: a 5-minute
// race takes at most 30000 samples (960 KB; 18000 at 60 frames a second).
// At GhostRun::kMaxSamples (2 MiB, at least 10.9 minutes) further samples are
// dropped and truncated() is set: the replay holds the last kept pose until the
// finish. Ring times are always kept. All memory is reserved up front, so
// recording never allocates.
#include "ghost/GhostRun.h"

#include <cstddef>
#include <cstdint>

namespace pelk::ghost {

class GhostRecorder {
public:
    static constexpr std::uint32_t kMinSpacing = 10;  // ms

    GhostRecorder();

    // A new run on the course with this digest and ring count (at most GhostRun::kMaxRings kept).
    void start(std::uint64_t courseDigest, std::size_t ringCount);
    // Once per frame while racing. Skips a frame too close to the last sample,
    // not after it, or with a non-finite, far-off or degenerate pose.
    void record(std::uint32_t raceTime, const glm::mat4& marbleModel);
    // The first pickup of a ring counts; unknown indices are ignored.
    void ringCollected(int ringIndex, std::uint32_t raceTime);
    // The finish: its pose is always kept (spacing aside, room permitting) and
    // its time becomes the run's finish time.
    void finish(std::uint32_t raceTime, const glm::mat4& marbleModel);

    const GhostRun& run() const { return current; }
    bool truncated() const { return dropped; }

private:
    bool append(std::uint32_t raceTime, const glm::mat4& marbleModel, bool ignoreSpacing);

    GhostRun current;
    bool dropped = false;
};

}  // namespace pelk::ghost
