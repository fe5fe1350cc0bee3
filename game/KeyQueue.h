#pragma once
#include "game/KeyFrame.h"

#include <vector>

namespace pelk {

// The window's key and mouse-button events as they came, between two frames; once a
// frame they become that frame's KeyFrame. Filled at the application's edge (the window's
// callbacks), pushed to directly by tests.
class KeyQueue {
public:
    // code: a key code or mouse button (KeyFrame's numbering); down: pressed, else released.
    void push(int code, bool down) { events.push_back({code, down}); }
    // The frame of the events since the last call, in order; the queue is empty after.
    KeyFrame take();

private:
    struct Event {
        int code;
        bool down;
    };
    std::vector<Event> events;
    KeyFrame::Held heldNow;
};

}  // namespace pelk
