#pragma once
// The race keys the player may move to other keys (on the options screen): steering,
// the quick restart, pause, put back, the ghost and mute. Keys are GLFW key codes.
// The defaults are the keys the game always had; Enter still starts a race whatever N is.
#include "game/input/Action.h"

#include <array>
#include <string>
#include <vector>

namespace pelk {

struct KeyBindings {
    static constexpr int count = 9;

    // The action each binding drives, in the order the screen and the file list them.
    static Action action(int index);
    // "Steer forward", as the screen shows it.
    static const char* label(int index);
    // "forward": the file's "key.forward".
    static const char* fileName(int index);
    static int defaultKey(int index);

    // "W", "Backspace", "Keypad 4"; empty for a code that is no key a player can bind.
    static std::string keyName(int key);
    // What else the game does with key (Escape, Enter, E, the editor's keys ...); null when nothing.
    static const char* reservedFor(int key);

    // Empty when key may drive the binding at index; else why not, in a short line
    // ("Q is taken by steer back"). Binding a key to the action it already drives is fine.
    std::string refusal(int index, int key) const;
    // A key bound twice, or one the game keeps, goes back to its default (a moved key
    // rather than one at its default; of two moved ones, the later); returns those reset.
    std::vector<int> settle();

    int key(Action of) const;  // GLFW_KEY_UNKNOWN for an action that is not here

    bool operator==(const KeyBindings& other) const { return keys == other.keys; }
    bool operator!=(const KeyBindings& other) const { return !(*this == other); }

    std::array<int, count> keys = defaults();

private:
    static std::array<int, count> defaults();
};

}  // namespace pelk
