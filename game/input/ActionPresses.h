#pragma once
#include "game/input/Action.h"

#include <bitset>
#include <cstdint>

namespace pelk {

// One update's actions and which of them act: a one-shot action acts once per press,
// and at most one every 100 ms across all of them; all pressed in one update act together.
class ActionPresses {
public:
    // The controller's clock for this update (milliseconds of frame time handed down,
    // modulo 2^32), set before anything in the update acts.
    void setClock(std::uint32_t now) { clock = now; }
    std::uint32_t now() const { return clock; }
    // Notes the presses that began or ended in the actions polled for this update.
    void begin();
    // Held, or pressed and let go within this update (a tap acts as a press of one update).
    bool held(Action action) const { return actions.isHeld(action) || actions.hasBegun(action); }
    // Whether the action acts now. Selecting runs on through the list while held.
    bool oneShot(Action action, std::uint32_t now);

    ActionState actions;       // what the source reported for this update
    double lastKeyTime = 0.0;  // the controller's clock at the last one-shot action

private:
    std::bitset<actionCount> wasHeld;
    std::bitset<actionCount> pressActed;  // presses that have acted
    std::uint32_t pressStart[actionCount] = {};
    bool keyReady = false;  // the 100 ms since the last one-shot action had passed at begin
    bool anyActed = false;  // no gate before the first one-shot action, whatever the clock reads
    std::uint32_t clock = 0;
};

}  // namespace pelk
