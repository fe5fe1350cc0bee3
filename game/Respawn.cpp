/*
 * Puts a racing marble back on the course. place() picks the spot from the referee's taken rings;
 * putBack() works out a heading from there, turns the camera to match, and resets the Bullet
 * body's pose and motion before queuing MarblePutBack. The referee is only read, so taken rings
 * stay taken.
 */
#include "game/Respawn.h"

#include "game/ChaseCamera.h"
#include "game/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/Ring.h"

#include <cmath>

namespace pelk {

Respawn::Respawn(PhysicsWorld* world, RaceRules* rules, ChaseCamera& chase, GameEvents& pending)
    : physics(world), referee(rules), camera(chase), events(pending) {}

glm::vec3 Respawn::place() const {
    if (referee && referee->rings && !referee->collectedRings.empty()) {
        const int last = referee->collectedRings.back();
        // An index the ring list does not cover falls through to the start instead of reading past
        // the end.
        if (last >= 0 && static_cast<std::size_t>(last) < referee->rings->size()) {
            return glm::vec3((*referee->rings)[static_cast<std::size_t>(last)]->modelMatrix[3]);
        }
    }
    return glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY, PhysicsWorld::restartZ);
}

void Respawn::putBack(bool racing) {
    if (!racing || !physics || !physics->marbleBody || !referee) return;
    const glm::vec3 at = place();
    // Along the course: toward the first ring not yet taken, else as the camera looks now.
    float yaw = camera.horizontalAngle + 3.14159265f;
    if (referee->rings) {
        for (std::size_t i = 0; i < referee->rings->size(); ++i) {
            if (referee->isCollected(static_cast<int>(i))) continue;
            const glm::vec3 ahead = glm::vec3((*referee->rings)[i]->modelMatrix[3]) - at;
            // Yaw is measured from +z, so a ring straight along +x gives pi/2. One directly above
            // or below gives no heading, and the camera's is kept.
            if (std::hypot(ahead.x, ahead.z) > 1e-3f) yaw = std::atan2(ahead.x, ahead.z);
            break;
        }
    }
    // The chase camera sits opposite its look: behind the marble's heading.
    camera.horizontalAngle = yaw + 3.14159265f;

    btRigidBody* body = physics->marbleBody;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(at.x, at.y, at.z));
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    body->setWorldTransform(pose);
    // Bullet works out the motion state's pose from the interpolation transform and velocities, so
    // they are reset with the body; otherwise the marble could be shown near the place it left.
    body->setInterpolationWorldTransform(pose);
    body->getMotionState()->setWorldTransform(pose);
    const btVector3 still(0, 0, 0);
    body->setLinearVelocity(still);
    body->setAngularVelocity(still);
    body->setInterpolationLinearVelocity(still);
    body->setInterpolationAngularVelocity(still);
    body->clearForces();
    // Forced awake, since a sleeping body is not simulated and would hang where it was put.
    body->activate(true);
    fallShown = false;
    events.push_back({GameEventKind::MarblePutBack});
}

std::vector<std::string> Respawn::fallNoticeLines(const KeyBindings& keys) {
    return {"You fell off the course", KeyBindings::keyName(keys.key(Action::Respawn)) + "  back to the last ring"};
}

}  // namespace pelk
