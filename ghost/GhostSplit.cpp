#include "ghost/GhostSplit.h"

namespace pelk::ghost {

namespace {

std::string twoDigits(std::uint64_t value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

std::string GhostSplit::format(std::int64_t differenceMs) {
    // Through unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        differenceMs < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(differenceMs) : static_cast<std::uint64_t>(differenceMs);
    return std::string(differenceMs < 0 ? "-" : "+") + twoDigits(magnitude / 60000 % 60) + ":" +
           twoDigits(magnitude / 1000 % 60) + ":" + twoDigits(magnitude / 10 % 100);
}

void GhostSplit::show(std::uint32_t raceTime, std::uint32_t ghostTime) {
    current = format(static_cast<std::int64_t>(raceTime) - static_cast<std::int64_t>(ghostTime));
    shownAt = raceTime;
    shown = true;
}

std::string GhostSplit::text(std::uint32_t raceTime) const {
    // Modulo 2^32: a time before the pickup reads as long past, never as shown.
    if (!shown || raceTime - shownAt >= kShowFor) return {};
    return current;
}

}  // namespace pelk::ghost
