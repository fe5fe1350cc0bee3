/*
 * Passes GLFW's key and button events through one queue. Polling runs the static callbacks, which
 * find their object by the window's user pointer. Cursor calls skip the queue and go straight to
 * the window.
 */
#include "app/GlfwInput.h"

#include <GLFW/glfw3.h>

namespace pelk {

// Buttons and keys share one range of codes: GLFW's buttons end at 7 and its keys start at 32, so
// buttonCount must be 8 to 32.
static_assert(GLFW_KEY_SPACE >= KeyFrame::buttonCount && GLFW_MOUSE_BUTTON_LAST < KeyFrame::buttonCount,
              "mouse buttons below every key code");
static_assert(GLFW_KEY_LAST < KeyFrame::codes, "a key code beyond the frame's bits");

GlfwInput::GlfwInput(GLFWwindow* glfwWindow) : window(glfwWindow) {
    if (!window) return;
    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, onKey);
    glfwSetMouseButtonCallback(window, onButton);
}

GlfwInput::~GlfwInput() {
    if (!window) return;
    glfwSetKeyCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, nullptr);
    glfwSetWindowUserPointer(window, nullptr);
}

void GlfwInput::onKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    auto* input = static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
    // GLFW_KEY_UNKNOWN is -1, not a usable code. A repeat let through would be queued as a
    // release, since only GLFW_PRESS gives true.
    if (!input || key == GLFW_KEY_UNKNOWN || action == GLFW_REPEAT) return;
    input->queue.push(key, action == GLFW_PRESS);
}

void GlfwInput::onButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    auto* input = static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
    if (!input) return;
    input->queue.push(button, action == GLFW_PRESS);
}

const KeyFrame& GlfwInput::beginFrame() {
    // Kept, so that keys() answers the same until the next call.
    frame = queue.take();
    return frame;
}

void GlfwInput::getCursorPos(double& x, double& y) { glfwGetCursorPos(window, &x, &y); }

void GlfwInput::setCursorPos(double x, double y) { glfwSetCursorPos(window, x, y); }

}  // namespace pelk
