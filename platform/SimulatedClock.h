#pragma once
#include "platform/Clock.h"

#include <cstdint>

namespace pelk::platform {

// Both game clocks under the caller's control: tests, the autopilot's races.
class SimulatedClock : public ClockSource {
public:
    std::uint32_t tickCount() override { return ticks; }
    double seconds() override { return time; }
    void advanceMilliseconds(std::uint32_t ms) {
        ticks += ms;
        time += ms / 1000.0;
    }

    std::uint32_t ticks = 1000000;
    double time = 100.0;
};

}  // namespace pelk::platform
