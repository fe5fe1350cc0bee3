/*
 * Answers where the marble was at a given race time and whether a run is consistent enough to use.
 * pose searches the samples by time and blends the two around the request, and modelMatrix turns
 * that result into a matrix. The search and the blend rely on strictly increasing sample times,
 * which problem checks but pose does not.
 */
#include "ghost/GhostRun.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace pelk::ghost {

namespace {

bool usablePosition(const glm::vec3& p) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(p[i]) <= GhostRun::kMaxCoordinate)) return false;  // also false for NaN
    }
    return true;
}

// Written normalised as floats; anything far from unit length was not.
bool unitOrientation(const glm::quat& q) {
    // The tolerance applies to the squared length: a length of 1.0004 gives about 1.0008 and
    // passes, 1.001 gives about 1.002 and fails.
    const float lengthSquared = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::fabs(lengthSquared - 1.0f) <= 1.0e-3f;
}

}  // namespace

bool GhostRun::pose(std::uint32_t t, glm::vec3& position, glm::quat& orientation) const {
    if (samples.empty()) return false;
    // Finds the first sample later than t, so the one before it is at or before t. A t equal to
    // the last sample's time yields end() and takes the edge branch.
    const auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                        [](std::uint32_t time, const GhostSample& s) { return time < s.time; });
    if (after == samples.begin() || after == samples.end()) {
        const GhostSample& edge = after == samples.begin() ? samples.front() : samples.back();
        position = edge.position;
        orientation = edge.orientation;
        return true;
    }
    const GhostSample& a = *(after - 1);
    const GhostSample& b = *after;
    // An exact hit returns the stored pose untouched by interpolation rounding.
    if (a.time == t) {
        position = a.position;
        orientation = a.orientation;
        return true;
    }
    // With samples at 100 and 120, t = 105 gives f = 5 / 20 = 0.25. Strictly increasing times keep
    // the divisor above zero.
    const float f = static_cast<float>(t - a.time) / static_cast<float>(b.time - a.time);
    position = glm::mix(a.position, b.position, f);
    orientation = glm::slerp(a.orientation, b.orientation, f);  // the short way round
    return true;
}

bool GhostRun::modelMatrix(std::uint32_t t, glm::mat4& model) const {
    glm::vec3 position;
    glm::quat orientation;
    if (!pose(t, position, orientation)) return false;
    model = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(orientation);
    return true;
}

bool GhostRun::ringTime(int index, std::uint32_t& time) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ringTimes.size()) return false;
    // A ring not taken is reported as false, so the kNoTime marker never reaches the caller as a
    // time.
    if (ringTimes[static_cast<std::size_t>(index)] == kNoTime) return false;
    time = ringTimes[static_cast<std::size_t>(index)];
    return true;
}

std::string GhostRun::problem() const {
    // Returns at the first rule broken, counts before contents, so the text names one problem even
    // when there are several.
    if (samples.empty()) return "no samples";
    if (samples.size() > kMaxSamples) return "more than " + std::to_string(kMaxSamples) + " samples";
    if (ringTimes.size() > kMaxRings) return "more than " + std::to_string(kMaxRings) + " rings";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const GhostSample& s = samples[i];
        if (i > 0 && s.time <= samples[i - 1].time) return "sample times not increasing at sample " + std::to_string(i);
        if (s.time > finishTime) return "sample " + std::to_string(i) + " after the finish";
        if (!usablePosition(s.position)) return "unusable position in sample " + std::to_string(i);
        if (!unitOrientation(s.orientation)) return "unusable orientation in sample " + std::to_string(i);
    }
    for (std::size_t i = 0; i < ringTimes.size(); ++i) {
        // kNoTime is the largest u32 and would always compare as late, so it is excluded first.
        if (ringTimes[i] != kNoTime && ringTimes[i] > finishTime) return "ring " + std::to_string(i) + " after the finish";
    }
    return {};
}

}  // namespace pelk::ghost
