/*
 * Adds up running time while the notice shows, restarting when it hides or a put-back falls due.
 */
#include "game/race/AutoPutBack.h"

namespace pelk {

bool AutoPutBack::due(bool shown, bool running, double dt) {
    if (!on || !shown) {
        shownFor = 0.0;
        return false;
    }
    if (running && dt > 0.0) shownFor += dt;
    if (shownFor < delay) return false;
    shownFor = 0.0;
    return true;
}

}  // namespace pelk
