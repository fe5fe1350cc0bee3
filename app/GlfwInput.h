/*
 * Puts a GLFW window behind the Input interface, so callers need no GLFW header.
 */
#pragma once
#include "game/Input.h"

struct GLFWwindow;

namespace pelk {

class GlfwInput : public Input {
public:
    explicit GlfwInput(GLFWwindow* glfwWindow) : window(glfwWindow) {}
    bool isKeyPressed(int key) override;
    void getCursorPos(double& x, double& y) override;
    void setCursorPos(double x, double y) override;
    bool isMouseButtonPressed(int button) override;

private:
    // Borrowed: it must outlive this object.
    GLFWwindow* window;
};

}  // namespace pelk
