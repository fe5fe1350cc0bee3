/*
 * Answers key, mouse and cursor queries straight from GLFW.
 */
#include "app/GlfwInput.h"

#include <GLFW/glfw3.h>

namespace pelk {

// With runGame's sticky keys, a tap already released reads as pressed only to the first call.
bool GlfwInput::isKeyPressed(int key) { return glfwGetKey(window, key) == GLFW_PRESS; }

void GlfwInput::getCursorPos(double& x, double& y) { glfwGetCursorPos(window, &x, &y); }

void GlfwInput::setCursorPos(double x, double y) { glfwSetCursorPos(window, x, y); }

bool GlfwInput::isMouseButtonPressed(int button) { return glfwGetMouseButton(window, button) == GLFW_PRESS; }

}  // namespace pelk
