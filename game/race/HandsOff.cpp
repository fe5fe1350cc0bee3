/*
 * Turns a pressStart request into one poll holding StartRace; other polls hold nothing.
 */
#include "game/race/HandsOff.h"

namespace pelk {

void HandsOff::poll(ActionState& state) {
    state = ActionState{};
    if (startPending) {
        state.set(Action::StartRace);
        startPending = false;
    }
}

}  // namespace pelk
