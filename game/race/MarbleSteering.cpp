#include "game/race/MarbleSteering.h"

#include "game/input/ActionPresses.h"
#include "physics/PhysicsWorld.h"

#include <cmath>

namespace pelk {

MarbleSteering::MarbleSteering(PhysicsWorld* world) : physicsWorld(world) {}

void MarbleSteering::steer(const ActionPresses& presses) {
    if (presses.held(Action::SteerForward)) push(0.0f);
    if (presses.held(Action::SteerBack)) push(3.1415f);
    if (presses.held(Action::SteerLeft)) push(1.57f);
    if (presses.held(Action::SteerRight)) push(-1.57f);
}

void MarbleSteering::push(float angle) {
    btRigidBody* body = physicsWorld->marbleBody;
    if (!body) return;
    // Turn the current velocity about +Y; its vertical part stays.
    const btVector3 turned = body->getLinearVelocity().rotate(btVector3(0, 1, 0), angle);
    const btScalar length = turned.length();
    // A marble at rest has no direction to steer along.
    if (!(length > 0) || !std::isfinite(length)) return;
    const btVector3 force = turned / length * btScalar(0.05);
    if (!std::isfinite(force.x()) || !std::isfinite(force.y()) || !std::isfinite(force.z())) return;
    btTransform pose;
    body->getMotionState()->getWorldTransform(pose);
    // A sleeping body ignores forces, and applyForce does not wake it.
    body->activate();
    // The world position as the lever arm: the resulting torque is part of how the marble handles.
    body->applyForce(force, pose.getOrigin());
}

}  // namespace pelk
