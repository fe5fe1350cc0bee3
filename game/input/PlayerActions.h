#pragma once
#include "game/input/CombinedActions.h"
#include "game/input/EditorGamepadActions.h"
#include "game/input/GamepadActions.h"
#include "game/input/KeyboardMouseActions.h"
#include "game/input/NoDevices.h"
#include "platform/WindowSize.h"

namespace pelk {

// The player's devices turned into actions: the keyboard and mouse and the first gamepad
// at once (the pad with the editor's layer on top while editing), or another source in
// their place (the autopilot, a replay). It knows nothing of what the actions do.
class PlayerActions {
public:
    // The player's devices (not owned); without one, nothing is pressed on it.
    PlayerActions(Input* keyboardAndMouse, GamepadInput* pad, WindowSize size);
    PlayerActions(const PlayerActions&) = delete;
    PlayerActions& operator=(const PlayerActions&) = delete;

    // This update's actions from the source: the pad's editor layer while editing, and its
    // held-key repeats dt seconds on.
    void poll(bool editing, float dt, ActionState& into);
    // Between frames: the source's steering as it stands now.
    void steerBetweenFrames(ActionState& into) { source->steerBetweenFrames(into); }

    // Tests replace the player's keys and cursor; not owned. nullptr restores the devices'.
    // Also brings back the keyboard and mouse with the gamepad.
    void setInput(Input* replacement);
    // Tests replace the player's gamepad; not owned. nullptr restores the device's.
    void setGamepad(GamepadInput* replacement);
    // Another source (the autopilot); not owned. nullptr restores the keyboard and mouse
    // with the gamepad.
    void setSource(ActionSource* replacement) { source = replacement ? replacement : &keyboardMouseOrGamepad; }
    // The keyboard and mouse with the gamepad, whatever the source.
    ActionSource* player() { return &keyboardMouseOrGamepad; }

    void bindRaceKeys(const KeyBindings& keys) { keyboardMouse.bind(keys); }
    const KeyBindings& raceKeys() const { return keyboardMouse.boundKeys(); }
    // The cursor is centred in a window of this size.
    void resize(WindowSize size) { keyboardMouse.resize(size); }

private:
    NoDevices noDevices;
    // The devices given, for setInput and setGamepad to come back to.
    Input* deviceInput;
    GamepadInput* deviceGamepad;
    KeyboardMouseActions keyboardMouse;
    GamepadActions gamepad;
    EditorGamepadActions editorGamepad;  // the pad's actions with the editor's on top
    CombinedActions keyboardMouseOrGamepad;
    ActionSource* source;
};

}  // namespace pelk
