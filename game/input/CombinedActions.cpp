/*
 * Merges two sources' polls into one state: flags are ORed, view turns added.
 */
#include "game/input/CombinedActions.h"

namespace pelk {

void CombinedActions::poll(ActionState& state) {
    first->poll(state);
    // A state of its own, because a source may overwrite what it is given, as GamepadActions does.
    ActionState other;
    second->poll(other);
    state.held |= other.held;
    state.began |= other.began;
    state.lookX += other.lookX;
    state.lookY += other.lookY;
}

}  // namespace pelk
