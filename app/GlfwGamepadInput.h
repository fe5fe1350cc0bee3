#pragma once
#include "game/input/GamepadInput.h"

namespace pelk {

// The first joystick GLFW knows a gamepad mapping for (its built-in mappings). Joysticks
// come and go with the frame loop's event polling, so a pad plugged in mid-race is read
// from the next update on.
class GlfwGamepadInput : public GamepadInput {
public:
    bool state(GamepadState& pad) override;
};

}  // namespace pelk
