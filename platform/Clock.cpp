#include "platform/Clock.h"

#include <chrono>

namespace pelk::platform {

namespace {
// Per thread: a course proven on a worker runs its race on a simulated clock of its
// own while the game's thread keeps the real one.
thread_local ClockSource* installedSource = nullptr;
}

std::uint32_t tickCount() {
    if (installedSource) return installedSource->tickCount();
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

double seconds() {
    if (installedSource) return installedSource->seconds();
    // From the first call on, as a window library's timer counts from its start.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void setClockSource(ClockSource* source) { installedSource = source; }

ClockSource* clockSource() { return installedSource; }

}  // namespace pelk::platform
