/*
 * Builds one GhostRun in place as a race is driven. start empties it, record and ringCollected
 * fill it, and finish adds a closing pose and settles the finish time. Both pose paths go through
 * append, which alone accepts or refuses a sample. start must come first: until then ringTimes is
 * empty and ringCollected ignores pickups.
 */
#include "ghost/GhostRecorder.h"

#include <cmath>

namespace pelk::ghost {

GhostRecorder::GhostRecorder() {
    current.samples.reserve(GhostRun::kMaxSamples);
    current.ringTimes.reserve(GhostRun::kMaxRings);
}

void GhostRecorder::start(std::uint64_t courseDigest, std::size_t ringCount) {
    current.courseDigest = courseDigest;
    current.finishTime = 0;
    current.samples.clear();
    current.ringTimes.assign(ringCount < GhostRun::kMaxRings ? ringCount : GhostRun::kMaxRings, GhostRun::kNoTime);
    dropped = false;
}

bool GhostRecorder::append(std::uint32_t raceTime, const glm::mat4& marbleModel, bool ignoreSpacing) {
    if (!current.samples.empty()) {
        const std::uint32_t last = current.samples.back().time;
        // Keeps times strictly increasing even for finish, and keeps the unsigned subtraction
        // below from wrapping. After a sample at 100, record skips 109 and takes 110.
        if (raceTime <= last) return false;
        if (!ignoreSpacing && raceTime - last < kMinSpacing) return false;
    }
    if (current.samples.size() >= GhostRun::kMaxSamples) {
        dropped = true;
        return false;
    }
    GhostSample sample;
    sample.time = raceTime;
    sample.position = glm::vec3(marbleModel[3]);
    for (int i = 0; i < 3; ++i) {
        // Negated so that NaN, for which each comparison is false, is refused too.
        if (!(std::fabs(sample.position[i]) <= GhostRun::kMaxCoordinate)) return false;
    }
    // The body's matrix is a pure rotation: anything else (NaN, zero, scaled) is no pose.
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(glm::length(glm::vec3(marbleModel[i])) - 1.0f) <= 1.0e-2f)) return false;
    }
    // Normalising absorbs float drift.
    const glm::quat q = glm::quat_cast(glm::mat3(marbleModel));
    const float length = glm::length(q);
    if (!(length > 0.5f)) return false;
    sample.orientation = q / length;
    current.samples.push_back(sample);
    return true;
}

void GhostRecorder::record(std::uint32_t raceTime, const glm::mat4& marbleModel) {
    append(raceTime, marbleModel, false);
}

void GhostRecorder::ringCollected(int ringIndex, std::uint32_t raceTime) {
    if (ringIndex < 0 || static_cast<std::size_t>(ringIndex) >= current.ringTimes.size()) return;
    std::uint32_t& time = current.ringTimes[static_cast<std::size_t>(ringIndex)];
    // kNoTime marks a free slot, so a second pickup cannot overwrite the first.
    if (time == GhostRun::kNoTime) time = raceTime;
}

void GhostRecorder::finish(std::uint32_t raceTime, const glm::mat4& marbleModel) {
    append(raceTime, marbleModel, true);
    // Never before a sample or ring already kept, so the run stays consistent.
    std::uint32_t finishTime = raceTime;
    // A finish at 5000 after a sample at 5003 is stored as 5003; otherwise GhostRun::problem would
    // refuse the run.
    if (!current.samples.empty() && current.samples.back().time > finishTime) finishTime = current.samples.back().time;
    for (std::uint32_t ring : current.ringTimes) {
        if (ring != GhostRun::kNoTime && ring > finishTime) finishTime = ring;
    }
    current.finishTime = finishTime;
}

}  // namespace pelk::ghost
