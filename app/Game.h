#pragma once

struct GLFWwindow;

namespace pelk {

// Builds every long-lived object in its fixed order (see Globals.h).
void setupGame(GLFWwindow* window);
// Releases what setupGame built; every released pointer ends null.
void teardownGame();
// A little below the lowest piece of the course: where the marble has fallen off.
float fallHeight();
// One frame of simulation and game flow, in every game state.
void updateFrame();
// Draws the current screen or the full race frame; ends with framebuffer 0 bound.
void renderFrame();

// The whole program: command line, window, loop, teardown. Returns the exit status.
int runGame(int argc, char** argv, bool fullscreen);

}  // namespace pelk
