#include "game/input/ActionPresses.h"

#include "platform/Ticks.h"

#include <cstddef>

namespace pelk {

void ActionPresses::begin() {
    const std::uint32_t now = clock;
    for (std::size_t i = 0; i < actionCount; ++i) {
        const bool began = actions.began.test(i) || (actions.held.test(i) && !wasHeld.test(i));
        if (began) {
            // A new press, even one let go again within the update, acts once more.
            pressStart[i] = now;
            pressActed.reset(i);
        }
        if (!actions.held.test(i) && !actions.began.test(i)) pressActed.reset(i);
    }
    wasHeld = actions.held;
    keyReady = !anyActed || platform::ticksBetween(platform::toTicks(lastKeyTime), now) > 100;
}

bool ActionPresses::oneShot(Action action, std::uint32_t now) {
    if (!held(action) || !keyReady) return false;
    const std::size_t i = static_cast<std::size_t>(action);
    if (pressActed.test(i)) {
        // Selecting may run on through the list while held, after the delay of a key repeat.
        const bool repeats = action == Action::SelectNextPiece || action == Action::SelectNextRing;
        if (!repeats || platform::ticksBetween(pressStart[i], now) < 400) return false;
    }
    pressActed.set(i);
    anyActed = true;
    lastKeyTime = static_cast<double>(now);
    return true;
}

}  // namespace pelk
