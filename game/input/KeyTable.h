#pragma once
// Every key the game reads, once: which action each drives for the controller, the keys
// the options screen and the frame loop read themselves, and what each is for, as a
// refused rebinding names it. The keyboard's actions (KeyboardMouseActions) and the
// keys a race key may not move to (KeyBindings) both come from here.
#include "game/input/Action.h"

#include <cstddef>

namespace pelk {

struct KeyUse {
    Action action;  // Action::Count: no controller action (the options screen, Escape)
    int key;        // GLFW key code, or mouse button
    int otherKey;   // a second key for the same action, or GLFW_KEY_UNKNOWN
    // What a race key moved here would clash with; null when the key is free to take
    // (the race keys themselves, W, S, A and D flying the editor as they always did).
    const char* use;
    bool withControl = false;  // acts with Left Ctrl held only
};

// Every line in order: for (const KeyUse& line : KeyTable{}).
class KeyTable {
public:
    const KeyUse* begin() const;
    const KeyUse* end() const;
    // What the game does with key besides the race keys; null when nothing.
    static const char* reservedFor(int key);
};

}  // namespace pelk
