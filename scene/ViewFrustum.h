#pragma once
#include <glm/glm.hpp>

namespace pelk {

enum FrustumTest : int { Outside = 0, Intersect = 1, Inside = 2 };

// Sphere-against-view-volume test in the camera's own frame (radar approach).
class ViewFrustum {
public:
    void setInternals(float halfAngle, float aspectRatio, float nearDistance, float farDistance);
    void setCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec3& up);
    FrustumTest testSphere(const glm::vec3& center, float radius) const;

    glm::vec3 cameraPosition{0.0f};
    glm::vec3 axisX{0.0f};
    glm::vec3 axisY{0.0f};
    glm::vec3 axisZ{0.0f};  // points from the target back to the camera
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float aspectRatio = 0.0f;
    float halfAngle = 0.0f;
    float sphereScaleX = 0.0f;
    float sphereScaleY = 0.0f;
    double tanHalfAngle = 0.0;
};

}  // namespace pelk
