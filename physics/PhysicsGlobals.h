#pragma once

namespace pelk {

class PhysicsWorld;
class MarbleContacts;

// The game's one physics world and what the sound reads of the marble's contacts,
// created and released by game setup.
extern PhysicsWorld* physicsWorld;
extern MarbleContacts* marbleContacts;

}  // namespace pelk
