#include "game/input/GamepadActions.h"

#include "game/input/GamepadInput.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

namespace pelk {

namespace {

struct ButtonBinding {
    Action action;
    int button;
};

const ButtonBinding buttonBindings[] = {
    {Action::StartRace, GLFW_GAMEPAD_BUTTON_A},
    {Action::StartRace, GLFW_GAMEPAD_BUTTON_START},
    {Action::QuickRestart, GLFW_GAMEPAD_BUTTON_B},
    {Action::ToggleEditor, GLFW_GAMEPAD_BUTTON_Y},
    {Action::ToggleGhost, GLFW_GAMEPAD_BUTTON_X},
    {Action::FlyUp, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER},
    {Action::FlyDown, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER},
    {Action::PreviousCourse, GLFW_GAMEPAD_BUTTON_DPAD_LEFT},
    {Action::NextCourse, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT},
    {Action::TogglePause, GLFW_GAMEPAD_BUTTON_BACK},
    {Action::Respawn, GLFW_GAMEPAD_BUTTON_DPAD_DOWN},  // acts only in a race
    {Action::ToggleFollowCamera, GLFW_GAMEPAD_BUTTON_RIGHT_THUMB},
};

// cos 67.5 degrees: a direction counts while the stick points within 67.5 degrees of it,
// so the stick has eight sectors of 45 degrees, as one or two of W, A, S, D held.
constexpr float sectorShare = 0.38268343f;

}  // namespace

void GamepadActions::setInput(GamepadInput* replacement) {
    input = replacement;
    polledBefore = false;
}

void GamepadActions::poll(ActionState& state) {
    state = ActionState{};
    GamepadState pad;
    if (!input || !input->state(pad)) {
        // Unplugged: nothing stays held, and a pad plugged in later starts its turn afresh.
        polledBefore = false;
        return;
    }
    const double step = polledBefore ? std::min(sincePoll, longestLookStep) : 0.0;
    polledBefore = true;
    sincePoll = 0.0;

    for (const ButtonBinding& binding : buttonBindings) {
        if (pad.buttons[binding.button]) state.set(binding.action);
    }

    // Left stick: the same actions as the keys, so the push is the keyboard's own.
    const float x = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    const float y = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    const float length = std::hypot(x, y);
    if (length > deadZone) {
        const float share = sectorShare * length;
        if (-y > share) {
            state.set(Action::SteerForward);
            state.set(Action::FlyForward);
        }
        if (y > share) {
            state.set(Action::SteerBack);
            state.set(Action::FlyBack);
        }
        if (-x > share) {
            state.set(Action::SteerLeft);
            state.set(Action::FlyLeft);
        }
        if (x > share) {
            state.set(Action::SteerRight);
            state.set(Action::FlyRight);
        }
    }

    // Right stick: a rate, growing from nothing at the dead zone's edge to full at full
    // deflection. Right turns right and up looks up, as the mouse moved that way does.
    const float lookX = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X];
    const float lookY = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y];
    const float lookLength = std::hypot(lookX, lookY);
    if (lookLength > deadZone) {
        const double deflection = (std::min(lookLength, 1.0f) - deadZone) / (1.0f - deadZone);
        const double pixelsPerUnit = deflection / lookLength * lookPixelsPerSecond * step;
        state.lookX = -lookX * pixelsPerUnit;
        state.lookY = -lookY * pixelsPerUnit;
    }
}

}  // namespace pelk
