#pragma once
#include "game/input/Action.h"
#include "platform/WindowSize.h"

#include <glm/glm.hpp>

namespace pelk {

// The camera: the look actions turn it; racing, it follows the marble from behind and
// above at its yaw; in the editor it flies where the editor puts it.
class ChaseCamera {
public:
    // The camera's own frame at its current yaw and pitch.
    struct Axes {
        glm::vec3 direction;
        glm::vec3 right;
        glm::vec3 up;
    };

    // The projection keeps the window's proportions, so a sphere stays round.
    explicit ChaseCamera(WindowSize window);
    // The window took another size: the projection keeps its proportions.
    void resize(WindowSize window);

    void turn(const ActionState& actions);
    Axes axes() const;
    // Six above and six behind the marble at the yaw, looking at it.
    void follow(const glm::mat4& marble);
    // From where it is along the direction: the editor's free flight.
    void lookAlong(const Axes& axes);

    glm::mat4 view{1.0f};
    glm::mat4 projection;
    glm::vec3 eye{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 position{0.0f};
    float horizontalAngle = 3.14f;
    float verticalAngle = 0.0f;
    float fieldOfView = 45.0f;
    static constexpr float defaultMouseSpeed = 0.001f;  // radians per pixel
    float mouseSpeed = defaultMouseSpeed;
    bool invertVertical = false;  // the player's option: the mouse moved up looks down

private:
    float aspect;
};

}  // namespace pelk
