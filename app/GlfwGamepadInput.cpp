/*
 * Copies the first mapped gamepad's buttons and axes from GLFW into the game's own GamepadState,
 * afresh on each call.
 */
#include "app/GlfwGamepadInput.h"

#include <GLFW/glfw3.h>

#include <cstddef>
#include <tuple>

namespace pelk {

// The loops below index GLFW's arrays by the sizes of ours, so a mismatch must stop the build.
static_assert(std::tuple_size<decltype(GamepadState::buttons)>::value == GLFW_GAMEPAD_BUTTON_LAST + 1,
              "one entry per gamepad button");
static_assert(std::tuple_size<decltype(GamepadState::axes)>::value == GLFW_GAMEPAD_AXIS_LAST + 1,
              "one entry per gamepad axis");

bool GlfwGamepadInput::state(GamepadState& pad) {
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate read;
        if (!glfwJoystickIsGamepad(joystick) || !glfwGetGamepadState(joystick, &read)) continue;
        for (std::size_t i = 0; i < pad.buttons.size(); ++i) pad.buttons[i] = read.buttons[i] == GLFW_PRESS;
        for (std::size_t i = 0; i < pad.axes.size(); ++i) pad.axes[i] = read.axes[i];
        return true;
    }
    // With no gamepad found, pad keeps what the caller had in it.
    return false;
}

}  // namespace pelk
