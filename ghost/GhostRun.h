#pragma once
// One recorded race: the marble's pose against race time, and the race time at
// which each ring was taken. Race times are milliseconds since the race began
// (the tick-count difference the referee uses).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pelk::ghost {

struct GhostSample {
    std::uint32_t time = 0;  // race time, ms
    glm::vec3 position{0.0f};
    glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  // unit length
};

class GhostRun {
public:
    // 65536 samples of 32 bytes: 2 MiB, the most a run (in memory or on disk) holds.
    static constexpr std::size_t kMaxSamples = 65536;
    static constexpr std::size_t kMaxRings = 4096;
    // Far beyond any course; keeps interpolation and matrices clear of overflow.
    static constexpr float kMaxCoordinate = 1.0e6f;
    // A ring the run never took.
    static constexpr std::uint32_t kNoTime = 0xffffffffu;

    // The pose at race time t: linear in position, slerp in orientation between
    // the samples around t; the first pose before the first sample, the last
    // after the last one. False (outputs untouched) for a run without samples.
    bool pose(std::uint32_t t, glm::vec3& position, glm::quat& orientation) const;
    // The same as a model matrix (translation times rotation), as the marble's.
    bool modelMatrix(std::uint32_t t, glm::mat4& model) const;
    // The race time at which ring index was taken; false when the run has none.
    bool ringTime(int index, std::uint32_t& time) const;

    // Empty when the run is fit to replay and store; otherwise why not: at least
    // one sample, sample times strictly increasing and not after the finish,
    // finite positions within kMaxCoordinate, unit orientations, ring times not
    // after the finish (or kNoTime), counts within the limits.
    std::string problem() const;

    std::uint64_t courseDigest = 0;
    std::uint32_t finishTime = 0;            // the race time at the finish line
    std::vector<std::uint32_t> ringTimes;    // by ring index
    std::vector<GhostSample> samples;        // by increasing time
};

}  // namespace pelk::ghost
