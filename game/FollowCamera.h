#pragma once
#include <glm/glm.hpp>

namespace pelk {

class ChaseCamera;

// V: the chase camera eases round behind the marble's direction of travel instead of
// staying at the yaw the player turned it to. Only the horizontal motion counts, and
// below a walking pace the last heading is held, so a marble that stops, bounces or
// turns on the spot does not swing the camera. The mouse still turns it; it eases back.
class FollowCamera {
public:
    static constexpr float holdSpeed = 1.0f;  // metres a second: slower holds the heading
    static constexpr float rate = 5.0f;       // per second: the share of the turn still to go shrinks as e^(-rate t)

    // Turns camera's yaw toward behind velocity over dt seconds (nothing while off).
    void ease(ChaseCamera& camera, const glm::vec3& velocity, float dt);
    // The yaw that puts the chase camera behind a horizontal direction (x, z).
    static float yawBehind(float x, float z);

    bool on = false;

private:
    bool hasHeading = false;
    float heading = 0.0f;  // the yaw behind the last motion fast enough to count
};

}  // namespace pelk
