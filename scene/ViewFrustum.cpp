#include "scene/ViewFrustum.h"

#include <cmath>

namespace pelk {

namespace {

// Square root of the sum of squares in double, rounded to float.
float lengthOf(const glm::vec3& v) {
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

glm::vec3 normalisedOrZero(const glm::vec3& v) {
    const float length = lengthOf(v);
    return length != 0.0f ? v / length : v;
}

}  // namespace

void ViewFrustum::setInternals(float angle, float aspect, float nearPlane, float farPlane) {
    halfAngle = angle;
    aspectRatio = aspect;
    nearDistance = nearPlane;
    farDistance = farPlane;
    // The trigonometry happens once here so testSphere needs none. The float
    // roundings are deliberate: they fix which spheres land on which side of an edge.
    tanHalfAngle = static_cast<float>(std::tan(static_cast<double>(halfAngle)));
    const float cosHalfAngle = static_cast<float>(std::cos(static_cast<double>(halfAngle)));
    sphereScaleY = static_cast<float>(1.0 / cosHalfAngle);
    const float halfWidthAngle = static_cast<float>(std::atan(tanHalfAngle * aspectRatio));
    const float cosHalfWidth = static_cast<float>(std::cos(static_cast<double>(halfWidthAngle)));
    sphereScaleX = static_cast<float>(1.0 / cosHalfWidth);
}

void ViewFrustum::setCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec3& up) {
    cameraPosition = position;
    // A zero axis stays zero (camera on its target, or looking along up):
    // the affected tests then see 0 instead of a NaN.
    axisZ = normalisedOrZero(position - target);
    axisX = normalisedOrZero(glm::cross(up, axisZ));
    axisY = glm::cross(axisZ, axisX);
}

FrustumTest ViewFrustum::testSphere(const glm::vec3& center, float radius) const {
    const glm::vec3 v = center - cameraPosition;

    const float dz = glm::dot(v, -axisZ);
    if (dz > farDistance + radius || dz < nearDistance - radius) return Outside;

    const float dx = glm::dot(v, axisX);
    const float wx = static_cast<float>(aspectRatio * (tanHalfAngle * dz));
    const float sx = sphereScaleX * radius;
    if (dx > wx + sx || dx < -wx - sx) return Outside;

    const float dy = glm::dot(v, axisY);
    const float wy = static_cast<float>(tanHalfAngle * dz);
    const float sy = sphereScaleY * radius;
    if (dy > wy + sy || dy < -wy - sy) return Outside;

    FrustumTest result = Inside;
    if (dz > farDistance - radius || dz < nearDistance + radius) result = Intersect;
    if (dy > wy - sy || dy < sy - wy) result = Intersect;
    if (dx > wx - sx || dx < sx - wx) result = Intersect;
    return result;
}

}  // namespace pelk
