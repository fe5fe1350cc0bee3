#pragma once
#include "game/input/Action.h"

namespace pelk {

// A player who starts the race and then lets go: no steering at all. A course the
// marble finishes this way has not asked anything of the player.
class HandsOff : public ActionSource {
public:
    void poll(ActionState& state) override;
    // The next poll presses StartRace (once).
    void pressStart() { startPending = true; }

private:
    bool startPending = false;
};

}  // namespace pelk
