/*
 * Keeps a schedule in nextFrame and returns the wait until it is due.
 */
#include "app/FramePacer.h"

namespace pelk {

double FramePacer::intervalFor(Options::FrameRate rate) {
    switch (rate) {
        case Options::FrameRate::Cap60: return 1.0 / 60.0;
        case Options::FrameRate::Cap30: return 1.0 / 30.0;
        case Options::FrameRate::VSync:
        case Options::FrameRate::Unlimited: break;
    }
    return 0.0;
}

void FramePacer::choose(Options::FrameRate rate) {
    const double chosen = intervalFor(rate);
    // Choosing the same rate again keeps the schedule.
    if (chosen != interval) started = false;
    interval = chosen;
}

double FramePacer::delayAfterFrame(double now) {
    if (interval <= 0.0) return 0.0;
    if (!started || now >= nextFrame) {
        started = true;
        nextFrame = now + interval;
        return 0.0;
    }
    const double delay = nextFrame - now;
    // Counted from the due time, not from now, so late wake-ups don't add up: at 30 a second, due
    // 10.033 gives 10.067.
    nextFrame += interval;
    return delay;
}

}  // namespace pelk
