#pragma once
// The window's size and the frame clock: process-wide, set by the program's entry
// and frame loop, read by everything that sizes a target or steps by frame time.

namespace pelk {

extern int windowWidth;   // 1680 unless the command line says otherwise
extern int windowHeight;  // 1050 unless the command line says otherwise
extern double frameTime;  // seconds between the starts of the last two frames

// Width over height: what every projection of the window uses, so a sphere stays round.
inline float windowAspect() {
    return windowWidth > 0 && windowHeight > 0 ? static_cast<float>(windowWidth) / static_cast<float>(windowHeight)
                                               : 4.0f / 3.0f;
}

}  // namespace pelk
