/*
 * Adds 20 degrees per second to an angle and derives the x and z offset from it.
 */
#include "game/race/Rotationposition.h"

#include <cmath>

namespace pelk {

void Rotationposition::advance(double dt) {
    angle += static_cast<float>(dt) * 20.0f;
    const double r = angle * 3.14159265 / 180.0;
    x = static_cast<float>(std::cos(r) * radius);
    z = static_cast<float>(std::sin(r) * radius);
}

}  // namespace pelk
