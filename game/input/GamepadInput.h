#pragma once
#include <array>

namespace pelk {

// One gamepad in GLFW's standard layout: buttons indexed by GLFW_GAMEPAD_BUTTON_*,
// axes by GLFW_GAMEPAD_AXIS_*. Sticks run from -1 to 1, -1 being left and up.
struct GamepadState {
    std::array<bool, 15> buttons{};
    std::array<float, 6> axes{};
};

// Where the gamepad is read from. The game uses GlfwGamepadInput; tests script their own.
class GamepadInput {
public:
    virtual ~GamepadInput() = default;
    // Fills pad from the first connected gamepad; false when none is connected.
    virtual bool state(GamepadState& pad) = 0;
};

}  // namespace pelk
