#pragma once
// Waits for the next key the player presses (the options screen binding a race key):
// keys already held when the wait begins count only once released and pressed again.
#include <bitset>

namespace pelk {

class Input;

class KeyCapture {
public:
    static constexpr int keyCodes = 512;  // above every GLFW key code

    // keys: the player's keyboard, borrowed. skip: keys left unread, as their own reader
    // reads each once a frame (a sticky tap reads as pressed only once); borrowed too.
    KeyCapture(Input* keys, const int* skip, int skipCount);

    void start();
    void stop() { on = false; }
    bool waiting() const { return on; }
    // Once per frame while waiting: the first key pressed since the last call, or GLFW_KEY_UNKNOWN.
    int next();

private:
    bool readable(int key) const;
    bool read(int key);

    Input* keys;
    const int* skip;
    int skipCount;
    bool on = false;
    std::bitset<keyCodes> held;
};

}  // namespace pelk
