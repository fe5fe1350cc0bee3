#pragma once
// The window as the player chooses it on the options screen, while the game runs.
#include "platform/WindowSize.h"

struct GLFWwindow;

namespace pelk {

// Puts the window on the primary monitor at this size (full screen) or in a window of
// this size, at most a few screens (Options::fitToScreen), and returns the size its
// framebuffer now has (the size asked for when the window system has not answered yet).
WindowSize placeWindow(GLFWwindow* window, WindowSize size, bool fullScreen);
// The primary monitor's video mode; no size (0 x 0) when there is none.
WindowSize primaryScreenSize();

}  // namespace pelk
