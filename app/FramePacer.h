#pragma once
// The frame-rate cap: after each frame is shown, how long to wait so that frames come
// no faster than the cap. Behind (a slow frame), it waits nothing and starts anew from
// then, so slow frames are never followed by a burst of fast ones. Vsync and no cap
// wait nothing here (vsync waits in the swap).
#include "game/options/Options.h"

namespace pelk {

class FramePacer {
public:
    void choose(Options::FrameRate rate);
    // Seconds between frames at the rate, 0 for none.
    static double intervalFor(Options::FrameRate rate);
    // now: seconds on a steady clock as the frame was shown. The seconds to wait.
    double delayAfterFrame(double now);

private:
    double interval = 0.0;
    double nextFrame = 0.0;  // when the next frame may be shown
    bool started = false;
};

}  // namespace pelk
