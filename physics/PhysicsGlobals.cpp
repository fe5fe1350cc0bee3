#include "physics/PhysicsGlobals.h"

namespace pelk {

PhysicsWorld* physicsWorld = nullptr;
MarbleContacts* marbleContacts = nullptr;

}  // namespace pelk
