#pragma once
// One race's input, step by step, and what it gave: enough to race it again without a
// window and get the same race to the bit. A step is one Simulation::step: the frame's
// dt, the actions the controller took for it and where the player looked.
#include "game/input/Action.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <bitset>
#include <string>
#include <vector>

namespace pelk::replay {

// The player's options that change how a race runs, as bits of ReplayStep::options.
enum ReplayOption : std::uint32_t {
    kAutoPutBack = 1u << 0,  // a fall puts the marble back by itself a second later
    kFollowCamera = 1u << 1, // the camera eases round behind the marble (the view only)
    kKnownOptions = kAutoPutBack | kFollowCamera,
};

struct ReplayStep {
    double dt = 0.0;           // seconds, as Simulation::step was given it
    std::uint64_t held = 0;    // bit i: Action i held
    std::uint64_t pressed = 0; // bit i: a press of Action i began in this step (held still or not)
    float yaw = 0.0f;          // the camera's horizontal angle once the look had turned it
    float pitch = 0.0f;        // its vertical angle
    std::uint32_t options = 0; // ReplayOption bits in force for this step

    ActionState actions() const;
};

class ReplayRun {
public:
    // 262144 steps: 72 minutes at 60 frames a second, 9 MiB in the file.
    static constexpr std::size_t kMaxSteps = 262144;
    static constexpr std::size_t kMaxRings = 4096;
    // A ring the run never took.
    static constexpr double kNoTime = -1.0;

    // Empty when the run is fit to replay and store; otherwise why not: one to kMaxSteps
    // steps, each dt finite and not negative, only actions the game knows, finite
    // angles, known options; ring times finite, from 0 to the finish, or kNoTime; a finite
    // finish time and final position.
    std::string problem() const;

    std::uint64_t courseDigest = 0;
    std::vector<ReplayStep> steps;  // the first is the one the race started in
    // What the race gave when it was recorded: ms since the race started.
    std::vector<double> ringTimes;  // by ring index
    double finishTime = 0.0;
    glm::vec3 finalPosition{0.0f};  // the marble on the step the race finished
};

// The bits of actions that ReplayStep keeps.
std::uint64_t actionBits(const std::bitset<actionCount>& actions);

}  // namespace pelk::replay
