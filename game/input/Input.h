#pragma once
#include "game/input/KeyFrame.h"

namespace pelk {

// The player's keyboard and mouse as the game reads them: the frame the application's
// edge took from the window's events (GlfwInput), the same for every reader of a frame.
// Tests drive the real controller and screens through their own implementation.
class Input {
public:
    virtual ~Input() = default;
    // This frame's keys and mouse buttons.
    virtual KeyFrame keys() = 0;
    virtual void getCursorPos(double& x, double& y) = 0;
    virtual void setCursorPos(double x, double y) = 0;
};

}  // namespace pelk
