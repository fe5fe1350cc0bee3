/*
 * Converts between action sets and the 64-bit masks a step stores, and decides whether a run is
 * usable. problem is the common gate: the file code calls it both before writing and after
 * decoding.
 */
#include "replay/ReplayRun.h"

#include <cmath>

namespace pelk::replay {

static_assert(actionCount <= 64, "a step keeps the actions in 64 bits");

namespace {

// One bit for each action: with 10 actions the mask is 1023. The case of 64 is separate because
// shifting a 64-bit value by 64 is undefined.
constexpr std::uint64_t knownActions = actionCount == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << actionCount) - 1;

}  // namespace

std::uint64_t actionBits(const std::bitset<actionCount>& actions) { return actions.to_ullong(); }

ActionState ReplayStep::actions() const {
    ActionState state;
    state.held = std::bitset<actionCount>(held & knownActions);
    state.began = std::bitset<actionCount>(pressed & knownActions);
    return state;
}

std::string ReplayRun::problem() const {
    if (steps.empty()) return "no steps";
    if (steps.size() > kMaxSteps) return "more than " + std::to_string(kMaxSteps) + " steps";
    if (ringTimes.size() > kMaxRings) return "more than " + std::to_string(kMaxRings) + " rings";
    if (!std::isfinite(finishTime) || finishTime < 0.0) return "unusable finish time";
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(finalPosition[i])) return "unusable final position";
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ReplayStep& step = steps[i];
        const std::string at = " in step " + std::to_string(i);
        // Written as a negated range test so that a NaN, which fails every comparison, is refused.
        if (!(step.dt >= 0.0 && std::isfinite(step.dt))) return "unusable dt" + at;
        if ((step.held | step.pressed) & ~knownActions) return "unknown action" + at;
        if (!std::isfinite(step.yaw) || !std::isfinite(step.pitch)) return "unusable camera angle" + at;
        if (step.options & ~std::uint32_t{kKnownOptions}) return "unknown option" + at;
    }
    for (std::size_t i = 0; i < ringTimes.size(); ++i) {
        const double time = ringTimes[i];
        if (time == kNoTime) continue;
        // finishTime is known to be finite by now. With a finish at 60000, a ring at 60000 passes
        // and one at 60000.5 does not.
        if (!(time >= 0.0 && time <= finishTime)) return "unusable time of ring " + std::to_string(i);
    }
    return {};
}

}  // namespace pelk::replay
