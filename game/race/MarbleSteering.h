#pragma once

namespace pelk {

class ActionPresses;
class PhysicsWorld;

// W A S D (or the left stick) push the marble ahead, back, left or right of where it rolls.
class MarbleSteering {
public:
    explicit MarbleSteering(PhysicsWorld* physicsWorld);

    void steer(const ActionPresses& presses);

private:
    // Pushes along the marble's velocity turned by the angle about +Y.
    void push(float angle);

    PhysicsWorld* physicsWorld;
};

}  // namespace pelk
