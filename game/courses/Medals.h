#pragma once
// The medals of a course, measured from its author time (the autopilot's own): a race
// earns a medal when its whole milliseconds are at most the medal's time (inclusive).
//   author  the author time itself
//   gold    author x 1.10, silver author x 1.25, bronze author x 1.50 (rounded down to whole ms)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelk {

// In the order they are earned: a better medal compares greater.
enum class Medal : int { None = 0, Bronze = 1, Silver = 2, Gold = 3, Author = 4 };

class Medals {
public:
    explicit Medals(std::uint32_t authorMs);

    // The longest time that still earns medal; 0 for None.
    std::uint32_t time(Medal medal) const;
    // What a race of raceMs earns. Fractions of a ms are dropped first.
    Medal earned(double raceMs) const;
    // The next better medal to aim for after holding medal; None after Author.
    static Medal next(Medal medal);

    // "author", "gold", "silver", "bronze", "none".
    static const char* name(Medal medal);
    static std::optional<Medal> fromName(std::string_view word);
    // "Gold" etc. as the screens show it; "No medal" for None.
    static std::string title(Medal medal);

private:
    std::uint32_t author;
};

}  // namespace pelk
