#pragma once
#include "game/input/GamepadInput.h"

namespace pelk::test {

// A gamepad as the test sets it: plugged in or not, its buttons and sticks.
class ScriptedGamepad : public GamepadInput {
public:
    bool state(GamepadState& out) override {
        if (!connected) return false;
        out = pad;
        return true;
    }
    // Plugs the pad in with every button up and both sticks centred.
    void plugIn() {
        connected = true;
        pad = GamepadState{};
    }

    bool connected = false;
    GamepadState pad;
};

}  // namespace pelk::test
