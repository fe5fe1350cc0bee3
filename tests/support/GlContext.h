#pragma once
// A hidden GLFW window with a 3.3 core context, made once per test process and
// current on the main thread. Without a display the test fails: GL tests never skip.
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace pelk::test {

// Creates (once) and makes current the shared context; false with a message when impossible.
bool ensureGlContext(std::string* error = nullptr);
GLFWwindow* glWindow();

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace pelk::test
