#pragma once
#include "physics/PhysicsWorld.h"

namespace pelk {

// What the sound needs from Bullet about the marble: whether it touches
// anything and the hardest hit it took. A frame may hold several sub-steps and
// the landing may fall on any of them, so this looks at every sub-step through
// the world's internal tick callback: one MarbleContacts per world, made after
// it and gone before it.
class MarbleContacts {
public:
    struct Sample {
        bool touching = false;  // in the last sub-step
        float impulse = 0.0f;   // largest contact impulse on the marble since the last take()
        float speed = 0.0f;     // of the marble now
    };

    explicit MarbleContacts(PhysicsWorld& world);
    ~MarbleContacts();
    MarbleContacts(const MarbleContacts&) = delete;
    MarbleContacts& operator=(const MarbleContacts&) = delete;

    // Once per frame after the physics step; starts the next frame's maximum.
    Sample take();

private:
    static void afterSubStep(btDynamicsWorld* dynamicsWorld, btScalar timeStep);
    void inspect();

    PhysicsWorld& world_;
    bool touching_ = false;
    float impulse_ = 0.0f;
};

}  // namespace pelk
