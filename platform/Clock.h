#pragma once
#include <cstdint>

namespace pelk::platform {

// Where the game's two clocks come from. Tests install a simulated source so
// races, key gates and the controller's time step run deterministically.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint32_t tickCount() = 0;  // milliseconds, wraps at 2^32
    virtual double seconds() = 0;           // the GLFW timer
};

// Millisecond tick counter since an arbitrary fixed point (monotonic clock
// truncated to 32 bits). Differences must be taken modulo 2^32: ticksBetween().
std::uint32_t tickCount();

// Seconds from the GLFW timer (or the installed source).
double seconds();

// Elapsed milliseconds from start to now, correct across the 49.7-day wrap.
inline std::uint32_t ticksBetween(std::uint32_t start, std::uint32_t now) { return now - start; }

// nullptr restores the real clocks. The source is not owned.
void setClockSource(ClockSource* source);

}  // namespace pelk::platform
