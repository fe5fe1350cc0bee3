#include "game/input/KeyQueue.h"

namespace pelk {

void KeyQueue::push(int code, bool down) {
    if (!KeyFrame::valid(code)) return;
    const auto at = static_cast<std::size_t>(code);
    // A repeat of a held key (the system's auto-repeat) is no new press.
    if (down && !heldNow.test(at)) begunSince.set(at);
    heldNow.set(at, down);
}

KeyFrame KeyQueue::take() {
    KeyFrame frame;
    frame.held = heldNow;
    frame.began = begunSince;
    begunSince.reset();
    return frame;
}

}  // namespace pelk
