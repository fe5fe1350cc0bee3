#pragma once
#include <cstdint>

namespace pelk::platform {

// Where the game's two clocks come from. Tests install a simulated source so
// races, key gates and the controller's time step run deterministically.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint32_t tickCount() = 0;  // milliseconds, wraps at 2^32
    virtual double seconds() = 0;           // a monotonic timer
};

// Millisecond tick counter since an arbitrary fixed point (monotonic clock
// truncated to 32 bits). Differences must be taken modulo 2^32: ticksBetween().
std::uint32_t tickCount();

// Seconds from a monotonic timer started at the first call (or the installed source).
double seconds();

// Elapsed milliseconds from start to now, correct across the 49.7-day wrap.
inline std::uint32_t ticksBetween(std::uint32_t start, std::uint32_t now) { return now - start; }

// A tick count kept in a double (the game keeps start times that way), read back
// without an out-of-range cast: anything outside the counter's range reads as 0.
inline std::uint32_t toTicks(double ticks) {
    if (!(ticks >= 0.0 && ticks < 4294967296.0)) return 0;
    return static_cast<std::uint32_t>(ticks);
}

// nullptr restores the real clocks. The source is not owned and serves only the
// calling thread.
void setClockSource(ClockSource* source);
// The installed source; nullptr while the real clocks run.
ClockSource* clockSource();

}  // namespace pelk::platform
