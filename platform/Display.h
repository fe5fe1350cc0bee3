#pragma once
#include "platform/WindowSize.h"
// The window's size and the frame clock: process-wide, set by the program's entry
// and frame loop. The game is given the size when it is built (windowSize()).

namespace pelk {

extern int windowWidth;   // 1680 unless the command line says otherwise
extern int windowHeight;  // 1050 unless the command line says otherwise
extern double frameTime;  // seconds between the starts of the last two frames

// The size the program was started with: the game is built for it.
inline WindowSize windowSize() { return {windowWidth, windowHeight}; }

}  // namespace pelk
