/*
 * Reports a fall once, on the update that first finds the height under floor_, and can report
 * again only after an update at or above it.
 */
#include "audio/FallWatch.h"

namespace pelk::audio {

bool FallWatch::update(float height) {
    const bool below = height < floor_;
    const bool fell = below && !below_;
    below_ = below;
    return fell;
}

}  // namespace pelk::audio
