/*
 * Works out a resting pose from the last taken ring and moves the rigid body, its motion state and
 * the chase camera there. pose only computes, so it can be asked at any time; putBack applies its
 * answer, hides the fall notice and reports MarblePutBack. The race clock and the taken rings stay
 * untouched.
 */
#include "game/race/Respawn.h"

#include "game/camera/ChaseCamera.h"
#include "game/race/CourseFloor.h"
#include "game/race/LiveCourse.h"
#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/DrawnCourse.h"

#include <cmath>
#include <optional>

namespace pelk {

namespace {
constexpr float pi = 3.14159265f;
}  // namespace

Respawn::Respawn(PhysicsWorld* world, const LiveCourse& live, RaceRules* rules, ChaseCamera& chase,
                 GameEvents& pending)
    : physics(world), course(live), referee(rules), camera(chase), events(pending) {}

Respawn::Pose Respawn::pose() const {
    // Where this yaw is used, putBack adds pi again: a full turn, so the camera keeps its
    // direction.
    const float behindCamera = camera.horizontalAngle + pi;
    const Pose start{glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY, PhysicsWorld::restartZ), behindCamera};
    if (!referee || !referee->course || referee->collectedRings.empty()) return start;
    const int last = referee->collectedRings.back();
    // The index was stored when the ring was taken, so it is checked against the rings there now.
    if (last < 0 || static_cast<std::size_t>(last) >= referee->course->rings.size()) return start;
    const glm::vec3 ring(referee->course->rings[static_cast<std::size_t>(last)]->modelMatrix[3]);

    // Never at a piece's very end, where a marble at the course's open end tips over.
    constexpr int endSamples = CourseFloor::samples / 8;
    const std::optional<FloorPoint> floor =
        CourseFloor::nearest(course.layout().pieces, ring, endSamples);
    if (!floor) return {ring, behindCamera};
    // Resting on the floor: the marble's radius above it, and a hair more so it settles.
    return {floor->at + floor->up * (PhysicsWorld::marbleRadius + 0.02f), floor->yaw};
}

void Respawn::putBack(bool racing) {
    if (!racing || !physics || !physics->marbleBody || !referee) return;
    // Taken before the camera is turned, because pose reads the camera's angle.
    const Pose put = pose();
    const glm::vec3 at = put.at;
    const float yaw = put.yaw;
    // The chase camera sits opposite its look: behind the marble's heading.
    camera.horizontalAngle = yaw + pi;

    btRigidBody* body = physics->marbleBody;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(at.x, at.y, at.z));
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), yaw));
    // Bullet holds the interpolated pose and the motion state's pose separately; setting the
    // body's alone would leave those at the old spot.
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->getMotionState()->setWorldTransform(pose);
    const btVector3 still(0, 0, 0);
    body->setLinearVelocity(still);
    body->setAngularVelocity(still);
    body->setInterpolationLinearVelocity(still);
    body->setInterpolationAngularVelocity(still);
    body->clearForces();
    // A marble that had fallen asleep would otherwise stay unsimulated, hanging just above the
    // floor.
    body->activate(true);
    fallShown = false;
    events.push_back({GameEventKind::MarblePutBack});
}

std::vector<std::string> Respawn::fallNoticeLines(const KeyBindings& keys) {
    return {"You fell off the course", KeyBindings::keyName(keys.key(Action::Respawn)) + "  back to the last ring"};
}

}  // namespace pelk
