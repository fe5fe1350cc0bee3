#include "track/Ring.h"

#include "track/CourseLooks.h"

#include <glm/gtc/matrix_transform.hpp>

namespace pelk::scene {

Ring::Ring(const glm::mat4& model, const CourseLooks* looks) : SceneObject(model) {
    // Without its mesh a ring still has a position and can be collected.
    if (looks) look = looks->ring();
}

Ring::~Ring() = default;

// Rotating on the right spins the ring in place: column 3 is untouched.
void Ring::update(float deltaTime) {
    modelMatrix = glm::rotate(modelMatrix, glm::radians(90.0f * deltaTime), glm::vec3(0.0f, 1.0f, 0.0f));
}

void Ring::draw() {
    const glm::mat4 pose = drawnPose();
    if (look) look->draw(pose, glm::vec3(pose[3]));
}

void Ring::drawDepth() {
    if (look) look->drawDepth();
}

glm::mat4 Ring::drawnPose() const {
    glm::mat4 pose = modelMatrix;
    pose[3].y += lift;
    return pose;
}

}  // namespace pelk::scene
