#pragma once
#include "game/input/Input.h"
#include "game/input/KeyQueue.h"

struct GLFWwindow;

namespace pelk {

// The window's keyboard and mouse: its key and button callbacks fill one queue, which
// beginFrame turns into the frame every reader of that frame sees. The window's user
// pointer is this object's while it lives.
class GlfwInput : public Input {
public:
    explicit GlfwInput(GLFWwindow* glfwWindow);
    ~GlfwInput() override;
    GlfwInput(const GlfwInput&) = delete;
    GlfwInput& operator=(const GlfwInput&) = delete;

    // Once a frame, after the window's events were polled: the events since become this frame.
    const KeyFrame& beginFrame();
    KeyFrame keys() override { return frame; }
    void getCursorPos(double& x, double& y) override;
    void setCursorPos(double x, double y) override;

private:
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onButton(GLFWwindow* window, int button, int action, int mods);

    GLFWwindow* window;
    KeyQueue queue;
    KeyFrame frame;
};

}  // namespace pelk
