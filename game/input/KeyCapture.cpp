/*
 * Tells a fresh key press from a key that was down already. A wait starts with a snapshot of the
 * readable keys, and each frame after that is compared with the last one seen.
 */
#include "game/input/KeyCapture.h"

#include "game/input/KeyBindings.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace pelk {

static_assert(GLFW_KEY_LAST < KeyCapture::keyCodes, "a GLFW key code beyond the capture's bits");

KeyCapture::KeyCapture(const int* skipped, int skippedCount) : skip(skipped), skipCount(skippedCount) {}

bool KeyCapture::readable(int key) const {
    return !KeyBindings::keyName(key).empty() && std::find(skip, skip + skipCount, key) == skip + skipCount;
}

void KeyCapture::start(const KeyFrame& frame) {
    on = true;
    held.reset();
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        if (readable(key)) held.set(static_cast<std::size_t>(key), frame.down(key));
    }
}

int KeyCapture::next(const KeyFrame& frame) {
    if (!on) return GLFW_KEY_UNKNOWN;
    int first = GLFW_KEY_UNKNOWN;
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        if (!readable(key)) continue;
        const bool fresh = frame.pressed(key) || (frame.isHeld(key) && !held.test(static_cast<std::size_t>(key)));
        if (fresh && first == GLFW_KEY_UNKNOWN) first = key;
        // Noted for every readable key even once one is found, so a second key that went down in
        // the same frame isn't reported as fresh in the next.
        held.set(static_cast<std::size_t>(key), frame.isHeld(key));
    }
    return first;
}

}  // namespace pelk
