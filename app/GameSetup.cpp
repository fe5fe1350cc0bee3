#include "app/Game.h"

namespace pelk {

void setupGame(GLFWwindow*) {}
void teardownGame() {}
void updateFrame() {}
void renderFrame() {}

}  // namespace pelk
