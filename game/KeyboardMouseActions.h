#pragma once
#include "game/Action.h"

namespace pelk {

class Input;

// The keyboard and mouse as a source of actions: the game's keys, and the
// cursor's distance from the window's centre as the view's turn (the cursor is
// put back to the centre on every poll).
class KeyboardMouseActions : public ActionSource {
public:
    explicit KeyboardMouseActions(Input* keysAndCursor) : input(keysAndCursor) {}
    void poll(ActionState& state) override;
    void setInput(Input* replacement) { input = replacement; }

private:
    Input* input;
};

}  // namespace pelk
