/*
 * Finds a newly pressed key by comparing each readable key with its state at the previous read;
 * start takes the first snapshot and next renews it.
 */
#include "game/KeyCapture.h"

#include "game/Input.h"
#include "game/KeyBindings.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace pelk {

static_assert(GLFW_KEY_LAST < KeyCapture::keyCodes, "a GLFW key code beyond the capture's bits");

KeyCapture::KeyCapture(Input* input, const int* skipped, int skippedCount)
    : keys(input), skip(skipped), skipCount(skippedCount) {}

bool KeyCapture::readable(int key) const {
    return !KeyBindings::keyName(key).empty() && std::find(skip, skip + skipCount, key) == skip + skipCount;
}

// Without an Input every key reads as up.
bool KeyCapture::read(int key) { return keys && keys->isKeyPressed(key); }

void KeyCapture::start() {
    on = true;
    held.reset();
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        if (readable(key)) held.set(static_cast<std::size_t>(key), read(key));
    }
}

int KeyCapture::next() {
    if (!on) return GLFW_KEY_UNKNOWN;
    int first = GLFW_KEY_UNKNOWN;
    // The scan goes on after a match so that held stays current for all readable keys. Of two keys
    // pressed together the lower code is returned.
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        if (!readable(key)) continue;
        const bool now = read(key);
        if (now && !held.test(static_cast<std::size_t>(key)) && first == GLFW_KEY_UNKNOWN) first = key;
        held.set(static_cast<std::size_t>(key), now);
    }
    return first;
}

}  // namespace pelk
