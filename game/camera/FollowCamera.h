#pragma once
#include <glm/glm.hpp>

namespace pelk {

class ChaseCamera;
class PhysicsWorld;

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
    // Places camera behind marble at its yaw, as high as its pitch says (the vertical mouse),
    // and in front of any piece of physics' course between it and the marble.
    void place(ChaseCamera& camera, const glm::mat4& marble, const PhysicsWorld& physics) const;
    // The fixed chase camera (ChaseCamera::follow) drawn in front of any piece between
    // it and the marble, as place() draws this one: the player's "keep in view".
    void keepInView(ChaseCamera& camera, const PhysicsWorld& physics) const;
    // The yaw that puts the chase camera behind a horizontal direction (x, z).
    static float yawBehind(float x, float z);

    static constexpr float distance = 8.485f;  // the fixed camera's, six behind and six above
    static constexpr float lowestPitch = 0.09f, highestPitch = 1.4f;  // radians above the marble

    bool on = false;
    bool keepFixedInView = false;  // the player's option; off, the fixed chase camera as it is

private:
    // position, or nearer target when a piece of physics' course stands between them.
    static glm::vec3 inFront(const glm::vec3& target, const glm::vec3& position, const PhysicsWorld& physics);

    bool hasHeading = false;
    float heading = 0.0f;  // the yaw behind the last motion fast enough to count
};

}  // namespace pelk
