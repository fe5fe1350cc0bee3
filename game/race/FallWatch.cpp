/*
 * Compares each height with the last one's side of the floor, so a fall reports once.
 */
#include "game/race/FallWatch.h"

namespace pelk {

bool FallWatch::update(float height) {
    const bool below = height < floor_;
    const bool fell = below && !below_;
    below_ = below;
    return fell;
}

}  // namespace pelk
