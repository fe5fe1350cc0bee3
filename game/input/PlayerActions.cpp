/*
 * Chains the devices into one source, the pad passing through the editor's layer before it joins
 * the keyboard and mouse, and lets either device be replaced without rebuilding the chain.
 */
#include "game/input/PlayerActions.h"

namespace pelk {

PlayerActions::PlayerActions(Input* keyboardAndMouse, GamepadInput* pad, WindowSize size)
    : deviceInput(keyboardAndMouse ? keyboardAndMouse : &noDevices),
      deviceGamepad(pad ? pad : &noDevices),
      keyboardMouse(deviceInput, size),
      gamepad(deviceGamepad),
      editorGamepad(&gamepad, deviceGamepad),
      keyboardMouseOrGamepad(&keyboardMouse, &editorGamepad),
      source(&keyboardMouseOrGamepad) {}

void PlayerActions::poll(bool editing, float dt, ActionState& into) {
    editorGamepad.setEditing(editing);
    gamepad.elapse(dt);
    source->poll(into);
}

void PlayerActions::setInput(Input* replacement) {
    keyboardMouse.setInput(replacement ? replacement : deviceInput);
    source = &keyboardMouseOrGamepad;
}

void PlayerActions::setGamepad(GamepadInput* replacement) {
    // The two layers each keep their own pointer to the pad, so both are changed together;
    // otherwise they would read different pads.
    gamepad.setInput(replacement ? replacement : deviceGamepad);
    editorGamepad.setInput(replacement ? replacement : deviceGamepad);
}

}  // namespace pelk
