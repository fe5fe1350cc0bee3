#pragma once
#include <btBulletDynamicsCommon.h>

namespace pelk {

// Bullet's world, whose fixed sub-steps can be counted afresh: Bullet keeps the time
// given past its last sub-step and interpolates poses by it, so without this a race
// would begin part-way into a sub-step, differently each time.
class SteppedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // The next time given starts a sub-step of its own.
    void restartSubSteps() { m_localTime = 0; }
};

}  // namespace pelk
