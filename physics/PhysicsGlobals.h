#pragma once

namespace pelk {

class PhysicsWorld;

// The game's one physics world, created and released by game setup.
extern PhysicsWorld* physicsWorld;

}  // namespace pelk
