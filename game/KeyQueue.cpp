#include "game/KeyQueue.h"

namespace pelk {

KeyFrame KeyQueue::take() {
    KeyFrame frame;
    for (const Event& event : events) {
        if (!KeyFrame::valid(event.code)) continue;
        const auto at = static_cast<std::size_t>(event.code);
        // A repeat of a held key (the system's auto-repeat) is no new press.
        if (event.down && !heldNow.test(at)) frame.began.set(at);
        heldNow.set(at, event.down);
    }
    events.clear();
    frame.held = heldNow;
    return frame;
}

}  // namespace pelk
