/*
 * Keeps yaw and pitch from the look actions and builds the view and projection matrices from them.
 * turn changes only the angles, so the picture moves once follow or lookAlong has run after it. A
 * new fieldOfView reaches the projection through resize or lookAlong, not through follow.
 */
#include "game/camera/ChaseCamera.h"


#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace pelk {

// The 45 is written out because projection is declared before fieldOfView and aspect, so neither
// member is set yet when it is built.
ChaseCamera::ChaseCamera(WindowSize window)
    : projection(glm::perspective(glm::radians(45.0f), window.aspect(), 0.1f, 100.0f)), aspect(window.aspect()) {}

void ChaseCamera::resize(WindowSize window) {
    aspect = window.aspect();
    projection = glm::perspective(glm::radians(fieldOfView), aspect, 0.1f, 100.0f);
}

void ChaseCamera::turn(const ActionState& actions) {
    horizontalAngle += mouseSpeed * static_cast<float>(actions.lookX);
    verticalAngle += mouseSpeed / 1.5 * static_cast<float>(invertVertical ? -actions.lookY : actions.lookY);
}

ChaseCamera::Axes ChaseCamera::axes() const {
    const float cosVertical = static_cast<float>(std::cos(static_cast<double>(verticalAngle)));
    const glm::vec3 direction(cosVertical * static_cast<float>(std::sin(static_cast<double>(horizontalAngle))),
                              static_cast<float>(std::sin(static_cast<double>(verticalAngle))),
                              cosVertical * static_cast<float>(std::cos(static_cast<double>(horizontalAngle))));
    // 1.57 is about a quarter turn, and right stays level whatever the pitch. At yaw 0 direction
    // is +z, right is about -x and their cross product gives +y as up.
    const glm::vec3 right(static_cast<float>(std::sin(horizontalAngle - 1.57)), 0.0f,
                          static_cast<float>(std::cos(horizontalAngle - 1.57)));
    return {direction, right, glm::cross(right, direction)};
}

void ChaseCamera::follow(const glm::mat4& marble) {
    // A fixed world-space offset: the marble's spin never turns the camera.
    const glm::vec3 target(marble[3]);
    // Only the yaw counts here, not the pitch. At yaw 0 the eye stands 6 along +z and looks toward
    // -z, opposite to axes().direction.
    position = glm::vec3(target.x + 6.0f * static_cast<float>(std::sin(static_cast<double>(horizontalAngle))),
                         target.y + 6.0f,
                         target.z + 6.0f * static_cast<float>(std::cos(static_cast<double>(horizontalAngle))));
    view = glm::lookAt(position, target, glm::vec3(0.0f, 1.0f, 0.0f));
    eye = position;
    center = target;
}

void ChaseCamera::lookAlong(const Axes& axes) {
    projection = glm::perspective(glm::radians(fieldOfView), aspect, 0.1f, 100.0f);
    // Reads position but never moves it: the caller sets it beforehand.
    view = glm::lookAt(position, position + axes.direction, axes.up);
    eye = position;
    center = position + axes.direction;
}

}  // namespace pelk
