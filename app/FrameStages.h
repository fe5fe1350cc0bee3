#pragma once
// What the frame loop drives, once a frame in this order: the input, the update, the
// render, then the wait after the frame is shown. The game is one; the loop's own tests
// give it stand-ins.
#include "game/input/KeyFrame.h"
#include "platform/WindowSize.h"

#include <functional>
#include <memory>

struct GLFWwindow;

namespace pelk {

class FrameStages {
public:
    virtual ~FrameStages() = default;
    // After the window's events were polled: the keys and buttons since the last frame
    // become this frame's, the same for every screen that reads them.
    virtual KeyFrame beginInputFrame() = 0;
    // Escape on the options screen closes it and never quits.
    virtual bool optionsOpen() const = 0;
    // Escape: whether the game may end now (in the editor with unsaved edits, the first
    // press only asks).
    virtual bool mayQuit() = 0;
    // One frame of simulation and game flow: dt in seconds since the last frame began.
    virtual void update(double dt) = 0;
    // Draws the current screen or the full race frame; ends with framebuffer 0 bound.
    virtual void render() = 0;
    // After the frame is shown: the frame-rate cap's wait, if any.
    virtual void pace() = 0;
};

// Builds the stages on the window of that size, behind the start picture already shown.
using StagesMaker = std::function<std::unique_ptr<FrameStages>(GLFWwindow* window, WindowSize size)>;

// The whole program: command line, window, loop, teardown. Returns the exit status.
int runGame(int argc, char** argv, bool fullscreen, const StagesMaker& makeStages);

}  // namespace pelk
