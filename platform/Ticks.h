#pragma once
#include <cstdint>

namespace pelk::platform {

// Millisecond counts of game time (the controller's clock, race times) wrap at 2^32.

// Elapsed milliseconds from start to now, correct across the 49.7-day wrap.
inline std::uint32_t ticksBetween(std::uint32_t start, std::uint32_t now) { return now - start; }

// A tick count kept in a double (the game keeps start times that way), read back
// without an out-of-range cast: anything outside the counter's range reads as 0.
inline std::uint32_t toTicks(double ticks) {
    if (!(ticks >= 0.0 && ticks < 4294967296.0)) return 0;
    return static_cast<std::uint32_t>(ticks);
}

}  // namespace pelk::platform
