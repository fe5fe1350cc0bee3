/*
 * Rewrites the wrapped source's actions while editing. The wrapped poll fills the state first,
 * then buttons and triggers read directly from the pad add editor actions and take away those that
 * share the same control.
 */
#include "game/input/EditorGamepadActions.h"

#include "game/input/GamepadInput.h"

#include <GLFW/glfw3.h>

#include <cstddef>

namespace pelk {

void EditorGamepadActions::poll(ActionState& state) {
    actions->poll(state);
    GamepadState pad;
    // Outside the editor, or with no pad to read, the wrapped source's actions stand unchanged.
    if (!editing || !input || !input->state(pad)) return;

    const auto pressed = [&pad](int button) { return pad.buttons[static_cast<std::size_t>(button)]; };
    if (pressed(GLFW_GAMEPAD_BUTTON_DPAD_UP)) state.set(Action::SelectNextPiece);
    if (pressed(GLFW_GAMEPAD_BUTTON_DPAD_DOWN)) {
        state.set(Action::SelectNextRing);
        // GamepadActions binds this same button to Respawn, so one press would otherwise ask for
        // both.
        state.clear(Action::Respawn);
    }
    if (pressed(GLFW_GAMEPAD_BUTTON_X)) {
        state.set(Action::PadFaster);
        state.clear(Action::ToggleGhost);
    }

    const bool moving = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] > triggerPulled;
    const bool turning = pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > triggerPulled;
    if (!moving && !turning) return;
    // Both may be held at once, when both triggers are pulled.
    state.set(Action::MoveSelection, moving);
    state.set(Action::RotateSelection, turning);
    // The stick's and shoulders' directions as the pad gave them, now shaping instead.
    const struct {
        Action fly;
        Action steer;  // Count: none
        Action key;
    } shaping[] = {
        {Action::FlyLeft, Action::SteerLeft, Action::Pad4},   {Action::FlyRight, Action::SteerRight, Action::Pad6},
        {Action::FlyForward, Action::SteerForward, Action::Pad8}, {Action::FlyBack, Action::SteerBack, Action::Pad5},
        {Action::FlyUp, Action::Count, Action::Pad9},         {Action::FlyDown, Action::Count, Action::Pad7},
    };
    for (const auto& direction : shaping) {
        if (!state.isHeld(direction.fly)) continue;
        // With a trigger pulled and the stick left, FlyLeft and SteerLeft go off and Pad4 goes on,
        // so the camera stays put while the selection is shaped.
        state.set(direction.fly, false);
        // Count is no action and lies outside the bitset, where set would throw.
        if (direction.steer != Action::Count) state.set(direction.steer, false);
        state.set(direction.key);
    }
}

}  // namespace pelk
