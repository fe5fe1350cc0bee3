/*
 * Derives the medal limits from the one stored author time and compares runs with them, and turns
 * medals into words for files and screens. earned and next rely on the order of the Medal values.
 */
#include "game/courses/Medals.h"

#include <cmath>

namespace pelk {

Medals::Medals(std::uint32_t authorMs) : author(authorMs) {}

std::uint32_t Medals::time(Medal medal) const {
    // Whole-number factors so that the thresholds never depend on how 1.1 rounds.
    const std::uint64_t a = author;
    switch (medal) {
        case Medal::Author: return author;
        // The product is taken in 64 bits, as 110 times a large 32-bit time would overflow. Author
        // 23605 gives 2596550 / 100 = 25965, the half dropped.
        case Medal::Gold: return static_cast<std::uint32_t>(a * 110 / 100);
        case Medal::Silver: return static_cast<std::uint32_t>(a * 125 / 100);
        case Medal::Bronze: return static_cast<std::uint32_t>(a * 150 / 100);
        case Medal::None: return 0;
    }
    return 0;
}

Medal Medals::earned(double raceMs) const {
    // Written as a negated comparison so that NaN is refused along with negative times.
    if (!(raceMs >= 0.0)) return Medal::None;
    const double whole = std::floor(raceMs);
    // The best medal has to be tried first, since a time within the author's limit is within the
    // others too. With author 23605, 25965.9 counts as 25965 and earns gold, while 25966 earns
    // silver.
    for (Medal medal : {Medal::Author, Medal::Gold, Medal::Silver, Medal::Bronze}) {
        if (whole <= static_cast<double>(time(medal))) return medal;
    }
    return Medal::None;
}

Medal Medals::next(Medal medal) {
    // Adding 1 needs the enum values to stay consecutive; Author is caught first, as no value
    // follows it.
    return medal == Medal::Author ? Medal::None : static_cast<Medal>(static_cast<int>(medal) + 1);
}

const char* Medals::name(Medal medal) {
    switch (medal) {
        case Medal::Author: return "author";
        case Medal::Gold: return "gold";
        case Medal::Silver: return "silver";
        case Medal::Bronze: return "bronze";
        case Medal::None: return "none";
    }
    return "none";
}

// Matches through name(), so both directions share one spelling. The match is exact, case
// included; an unknown word gives nothing, which differs from a read None.
std::optional<Medal> Medals::fromName(std::string_view word) {
    for (Medal medal : {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author}) {
        if (word == name(medal)) return medal;
    }
    return std::nullopt;
}

std::string Medals::title(Medal medal) {
    switch (medal) {
        case Medal::Author: return "Author";
        case Medal::Gold: return "Gold";
        case Medal::Silver: return "Silver";
        case Medal::Bronze: return "Bronze";
        case Medal::None: return "No medal";
    }
    return "No medal";
}

}  // namespace pelk
