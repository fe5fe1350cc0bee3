#include "app/PlaceWindow.h"

#include "game/options/Options.h"

#include <GLFW/glfw3.h>

namespace pelk {

WindowSize primaryScreenSize() {
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = primary ? glfwGetVideoMode(primary) : nullptr;
    return mode ? WindowSize{mode->width, mode->height} : WindowSize{0, 0};
}

WindowSize placeWindow(GLFWwindow* window, WindowSize size, bool fullScreen) {
    GLFWmonitor* monitor = fullScreen ? glfwGetPrimaryMonitor() : nullptr;
    // Never more than a few screens, whatever the options say.
    size = Options::fitToScreen(size, primaryScreenSize());
    int x = 0;
    int y = 0;
    // A window keeps its place; one leaving full screen starts at the corner.
    if (!glfwGetWindowMonitor(window)) glfwGetWindowPos(window, &x, &y);
    glfwSetWindowMonitor(window, monitor, x, y, size.width, size.height, monitor ? 60 : GLFW_DONT_CARE);
    WindowSize now;
    glfwGetFramebufferSize(window, &now.width, &now.height);
    return now.width > 0 && now.height > 0 ? now : size;
}

}  // namespace pelk
