/*
 * Defines the two shared pointers, null until something is assigned.
 */
#include "game/GameGlobals.h"

namespace pelk {

Controls* controls = nullptr;
Rotationposition* rotationPosition = nullptr;

}  // namespace pelk
