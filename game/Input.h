#pragma once

namespace pelk {

// What the controller reads from the player. The game uses GlfwInput; tests
// drive the real controller through their own implementation.
class Input {
public:
    virtual ~Input() = default;
    virtual bool isKeyPressed(int key) = 0;  // GLFW key codes
    virtual void getCursorPos(double& x, double& y) = 0;
    virtual void setCursorPos(double x, double y) = 0;
    // GLFW mouse button codes; devices without buttons press none.
    virtual bool isMouseButtonPressed(int button) {
        (void)button;
        return false;
    }
};

}  // namespace pelk
