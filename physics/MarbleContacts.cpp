#include "physics/MarbleContacts.h"

#include <algorithm>

namespace pelk {

namespace {

// Bullet keeps a contact point until the bodies are this far apart and more;
// a point still nearer than this is a touch, not a gap the marble flies over.
const btScalar kTouchDistance = 0.01f;

}  // namespace

MarbleContacts::MarbleContacts(PhysicsWorld& world) : world_(world) {
    world_.dynamicsWorld->setInternalTickCallback(afterSubStep, this);
}

MarbleContacts::~MarbleContacts() { world_.dynamicsWorld->setInternalTickCallback(nullptr); }

void MarbleContacts::afterSubStep(btDynamicsWorld* dynamicsWorld, btScalar) {
    static_cast<MarbleContacts*>(dynamicsWorld->getWorldUserInfo())->inspect();
}

void MarbleContacts::inspect() {
    const btRigidBody* marble = world_.marbleBody;
    btDispatcher* dispatcher = world_.dynamicsWorld->getDispatcher();
    bool touching = false;
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (!marble || (manifold->getBody0() != marble && manifold->getBody1() != marble)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() <= kTouchDistance || point.getAppliedImpulse() > 0) touching = true;
            impulse_ = std::max(impulse_, static_cast<float>(point.getAppliedImpulse()));
        }
    }
    touching_ = touching;
}

MarbleContacts::Sample MarbleContacts::take() {
    Sample sample;
    sample.touching = touching_;
    sample.impulse = impulse_;
    sample.speed = world_.marbleBody ? static_cast<float>(world_.marbleBody->getLinearVelocity().length()) : 0.0f;
    impulse_ = 0.0f;
    return sample;
}

}  // namespace pelk
