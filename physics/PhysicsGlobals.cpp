/*
 * Defines the shared physics world pointer, which starts out null.
 */
#include "physics/PhysicsGlobals.h"

namespace pelk {

PhysicsWorld* physicsWorld = nullptr;

}  // namespace pelk
