#pragma once
// Waits for the next key the player presses (the options screen binding a race key):
// keys already held when the wait begins count only once released and pressed again.
#include "game/input/KeyFrame.h"

#include <bitset>

namespace pelk {

class KeyCapture {
public:
    static constexpr int keyCodes = 512;  // above every GLFW key code

    // skip: keys left to their own reader (the screen's own keys); borrowed.
    KeyCapture(const int* skip, int skipCount);

    // Begins the wait in this frame: what it holds counts only once pressed again.
    void start(const KeyFrame& frame);
    void stop() { on = false; }
    bool waiting() const { return on; }
    // Once per frame while waiting: the first key (lowest code) pressed in the frame or held
    // since the last call, or GLFW_KEY_UNKNOWN.
    int next(const KeyFrame& frame);

private:
    bool readable(int key) const;

    const int* skip;
    int skipCount;
    bool on = false;
    std::bitset<keyCodes> held;
};

}  // namespace pelk
