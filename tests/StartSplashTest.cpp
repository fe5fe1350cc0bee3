// The picture shown while the game is built must be the start screen, the right way up
// and covering the window: it stands on screen for most of a second.
#include "app/StartSplash.h"
#include "platform/DataPaths.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/TestConsole.h"

#include <cstdlib>
#include <string>

namespace {

class StartSplashTest : public pelk::test::GlTest {};

TEST_F(StartSplashTest, ShowsTheStartPictureOverTheWholeWindow) {
    int width = 0;
    int height = 0;
    const auto expected =
        pelk::loadImageRGBA(std::string(pelk::data::textureFolder) + "Startscreen.png", width, height, pelk::testConsole());
    ASSERT_TRUE(expected);
    ASSERT_EQ(1680, width);
    ASSERT_EQ(1050, height);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    {
        const pelk::StartSplash splash(pelk::WindowSize{width, height}, pelk::testConsole());
        splash.draw();
        glFinish();
    }
    ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    // Corners and middle: a flipped or shifted picture differs in at least one.
    const int points[][2] = {{3, 3}, {1676, 3}, {3, 1046}, {1676, 1046}, {840, 525}, {420, 800}, {1300, 200}};
    for (const auto& point : points) {
        unsigned char pixel[4] = {};
        glReadPixels(point[0], point[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        const unsigned char* want = expected.get() + (static_cast<std::size_t>(point[1]) * width + point[0]) * 4;
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(want[c], pixel[c], 1) << "at " << point[0] << "," << point[1] << " channel " << c;
        }
    }
}

}  // namespace
