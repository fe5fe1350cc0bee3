#include "game/camera/FollowCamera.h"

#include "game/camera/ChaseCamera.h"
#include "physics/PhysicsWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace pelk {

namespace {

constexpr float pi = 3.14159265f;

// The same angle in (-pi, pi].
float wrapped(float angle) {
    angle = std::fmod(angle + pi, 2.0f * pi);
    if (angle < 0.0f) angle += 2.0f * pi;
    return angle - pi;
}

}  // namespace

float FollowCamera::yawBehind(float x, float z) {
    // The chase camera sits at (sin, cos) of its yaw from the marble and looks back at it.
    return std::atan2(-x, -z);
}

void FollowCamera::ease(ChaseCamera& camera, const glm::vec3& velocity, float dt) {
    if (!on || !(dt > 0.0f) || !std::isfinite(dt)) return;
    const float speed = std::hypot(velocity.x, velocity.z);
    if (std::isfinite(speed) && speed >= holdSpeed) {
        heading = yawBehind(velocity.x, velocity.z);
        hasHeading = true;
    }
    if (!hasHeading) return;
    const float share = 1.0f - std::exp(-rate * dt);
    camera.horizontalAngle += wrapped(heading - camera.horizontalAngle) * share;
}

namespace {

// The nearest piece of the course on a ray: not the marble, not the ground.
class PieceOnRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    PieceOnRay(const btVector3& from, const btVector3& to, const PhysicsWorld& world)
        : ClosestRayResultCallback(from, to), physics(world) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == physics.marbleBody || object == physics.groundBody) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

private:
    const PhysicsWorld& physics;
};

}  // namespace

void FollowCamera::place(ChaseCamera& camera, const glm::mat4& marble, const PhysicsWorld& physics) const {
    const glm::vec3 target(marble[3]);
    // Looking up (the mouse moved up) lowers the camera; the fixed camera's 45 degrees at rest.
    camera.verticalAngle = std::clamp(camera.verticalAngle, 0.785f - highestPitch, 0.785f - lowestPitch);
    const float pitch = 0.785f - camera.verticalAngle;
    const float across = distance * std::cos(pitch);
    const glm::vec3 position =
        inFront(target,
                target + glm::vec3(across * std::sin(camera.horizontalAngle), distance * std::sin(pitch),
                                   across * std::cos(camera.horizontalAngle)),
                physics);
    camera.position = position;
    camera.view = glm::lookAt(position, target, glm::vec3(0.0f, 1.0f, 0.0f));
    camera.eye = position;
    camera.center = target;
}

glm::vec3 FollowCamera::inFront(const glm::vec3& target, const glm::vec3& position, const PhysicsWorld& physics) {
    if (!physics.dynamicsWorld) return position;
    const btVector3 from(target.x, target.y, target.z);
    const btVector3 to(position.x, position.y, position.z);
    PieceOnRay hit(from, to, physics);
    physics.dynamicsWorld->rayTest(from, to, hit);
    // A little nearer than the piece, so its face does not fill the picture; never on the marble.
    if (!hit.hasHit()) return position;
    return target + (position - target) * std::max(0.1f, hit.m_closestHitFraction - 0.05f);
}

void FollowCamera::keepInView(ChaseCamera& camera, const PhysicsWorld& physics) const {
    if (!keepFixedInView) return;
    const glm::vec3 position = inFront(camera.center, camera.position, physics);
    if (position == camera.position) return;
    camera.position = position;
    camera.view = glm::lookAt(position, camera.center, glm::vec3(0.0f, 1.0f, 0.0f));
    camera.eye = position;
}

}  // namespace pelk
