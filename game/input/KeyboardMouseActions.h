#pragma once
#include "platform/WindowSize.h"
#include "game/input/Action.h"
#include "game/input/KeyBindings.h"

namespace pelk {

class Input;

// The keyboard and mouse as a source of actions: the game's keys, and the
// cursor's distance from the window's centre as the view's turn (the cursor is
// put back to the centre on every poll).
class KeyboardMouseActions : public ActionSource {
public:
    // window: the cursor goes back to its centre.
    KeyboardMouseActions(Input* keysAndCursor, WindowSize size) : input(keysAndCursor), window(size) {}
    void poll(ActionState& state) override;
    void setInput(Input* replacement) { input = replacement; }
    // The cursor goes back to the centre of the window as it now is.
    void resize(WindowSize size) { window = size; }
    // The player's race keys (the options screen): steering, restart, pause, put back, ghost, mute.
    void bind(const KeyBindings& keys) { raceKeys = keys; }
    const KeyBindings& boundKeys() const { return raceKeys; }

private:
    Input* input;
    WindowSize window;
    KeyBindings raceKeys;
};

}  // namespace pelk
