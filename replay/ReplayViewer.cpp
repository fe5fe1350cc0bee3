/*
 * Plays a run at a chosen speed by saving up scaled frame time in due and spending it on whole
 * recorded steps, each with its original dt.
 */
#include "replay/ReplayViewer.h"

#include <cmath>
#include <utility>

namespace pelk::replay {

ReplayViewer::ReplayViewer(ReplayRun recorded, Controls& controls) : run(std::move(recorded)), source(run, controls) {}

void ReplayViewer::frame(double dt, const std::function<void(double)>& stepWorld) {
    if (paused || done()) return;
    due += (std::isfinite(dt) && dt > 0.0 ? dt : 0.0) * speed();
    for (int raced = 0; raced < kMostStepsAFrame && !done(); ++raced) {
        const double next = run.steps[source.position()].dt;
        // At quarter speed a 0.016 s frame adds 0.004, so a 0.016 s step waits about four frames.
        if (next > due) break;
        due -= next;
        stepWorld(next);
    }
    // A stall is not made up later in a burst.
    if (due > 0.25) due = 0.25;
}

std::string ReplayViewer::label() const {
    const double s = speed();
    const std::string factor = s == 0.25 ? "1/4" : std::to_string(static_cast<int>(s));
    return "Replay " + factor + "x" + (paused ? " paused" : "");
}

}  // namespace pelk::replay
