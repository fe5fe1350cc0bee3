#pragma once
#include "game/input/KeyFrame.h"

namespace pelk {

// The window's key and mouse-button events as they come, between two frames; once a
// frame they become that frame's KeyFrame. Filled at the application's edge (the window's
// callbacks), pushed to directly by tests. Each event is folded in as it comes, in order,
// so however many arrive between two frames the queue holds no more than one frame.
class KeyQueue {
public:
    // code: a key code or mouse button (KeyFrame's numbering); down: pressed, else released.
    void push(int code, bool down);
    // The frame of the events since the last call: what is held now, and every press
    // begun since (let go again or not).
    KeyFrame take();

private:
    KeyFrame::Held heldNow;
    KeyFrame::Held begunSince;
};

}  // namespace pelk
