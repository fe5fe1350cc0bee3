#pragma once
// The split shown at a ring pickup: the player's race time minus the ghost's at
// the same ring, "-mm:ss:hh" when ahead, "+mm:ss:hh" when level or behind, in
// the race display's time format (minutes wrap at 60, hh are hundredths,
// truncated). Shown for kShowFor ms after the pickup.
#include <cstdint>
#include <string>

namespace pelk::ghost {

class GhostSplit {
public:
    static constexpr std::uint32_t kShowFor = 2000;  // ms

    static std::string format(std::int64_t differenceMs);

    // The player took a ring at raceTime, the ghost at ghostTime.
    void show(std::uint32_t raceTime, std::uint32_t ghostTime);
    void clear() { shown = false; }
    // The split while it is shown, else empty.
    std::string text(std::uint32_t raceTime) const;

private:
    bool shown = false;
    std::uint32_t shownAt = 0;
    std::string current;
};

}  // namespace pelk::ghost
