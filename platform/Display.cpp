/*
 * Holds the process-wide window size and frame time with their starting values.
 */
#include "platform/Display.h"

namespace pelk {

int windowWidth = 1680;
int windowHeight = 1050;
double frameTime = 0.0;

}  // namespace pelk
