#pragma once
// Watching a recorded run in the game: the run's actions race the game's own world again,
// paced by the frames shown: a quarter, once or four times as fast, or paused (the world
// then is not stepped at all). Only the recorded steps are raced, each with its own dt,
// so the race seen is the race recorded whatever the speed.
#include "replay/ReplayActions.h"
#include "replay/ReplayRun.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>

namespace pelk {
class Controls;
}  // namespace pelk

namespace pelk::replay {

class ReplayViewer {
public:
    static constexpr double kSpeeds[] = {0.25, 1.0, 4.0};
    // More recorded steps than this in one frame wait for the next (a frame after a stall).
    static constexpr int kMostStepsAFrame = 64;

    // controls: the controller the run's actions go to (not owned); its source becomes
    // actions() by the caller.
    ReplayViewer(ReplayRun run, Controls& controls);
    // Its source reads its own run.
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    ActionSource& actions() { return source; }
    // One frame shown of dt seconds: steps the world (stepWorld with each recorded step's
    // dt) as far as the run has got at this speed.
    void frame(double dt, const std::function<void(double)>& stepWorld);

    void togglePause() { paused = !paused; }
    void slower() { speedIndex = speedIndex > 0 ? speedIndex - 1 : 0; }
    void faster() { speedIndex = speedIndex + 1 < std::size(kSpeeds) ? speedIndex + 1 : speedIndex; }
    bool isPaused() const { return paused; }
    double speed() const { return kSpeeds[speedIndex]; }
    // Every recorded step has been raced.
    bool done() const { return source.done(); }
    // "Replay 1x", "Replay 1/4x paused": what the race display says while watching.
    std::string label() const;

private:
    ReplayRun run;
    ReplayActions source;
    std::size_t speedIndex = 1;
    bool paused = false;
    double due = 0.0;  // seconds of the run the frames shown have come to, not yet raced
};

}  // namespace pelk::replay
