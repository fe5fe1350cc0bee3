#include "game/FollowCamera.h"

#include "game/ChaseCamera.h"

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

}  // namespace pelk
