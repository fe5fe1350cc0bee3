/*
 * Builds the game's screens on a live GL context and checks them by reading back pixels and GL
 * state. The fixture supplies a marble stub, a course, the race rules that point at both, and the
 * assets; each test constructs its own screens from these. One test looks at the freshly built
 * object, one draws each screen over a prepared red frame, and one runs the warm-up drawing and
 * looks for traces of it. The pixel tests set clear values, blending and viewport themselves
 * before drawing, because the expected colours depend on them.
 */
#include "effects/MyCollision.h"

#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelk {
namespace {

using test::MarbleStub;

// The screens over a race's rules; the rules themselves are tested without GL.
class MyCollisionTest : public test::GlTest {
protected:
    MarbleStub marble;
    DrawnCourse course;  // the course's rings, as the game hands them to the referee
    // Takes the addresses of the two members above, so it must stay declared after them: members
    // are built in declaration order and destroyed in reverse.
    RaceRules rules{&marble, &course};
    SceneAssets assets{pelk::testConsole()};
};

TEST_F(MyCollisionTest, StartsInStartStateWithTheWindowSizeAndTheCoursesRingList) {
    const MyCollision fresh(rules, WindowSize{800, 600}, assets);
    EXPECT_EQ(fresh.rules.state, GameState::Start);
    EXPECT_EQ(fresh.rules.course, &course);
    EXPECT_EQ(fresh.rules.marble, &marble);
    EXPECT_EQ(fresh.viewportWidth, 800);
    EXPECT_EQ(fresh.viewportHeight, 600);
    EXPECT_TRUE(fresh.rules.collectedRings.empty());
    EXPECT_NE(fresh.vertexArray(), 0u);
    EXPECT_NE(fresh.quadBuffer(), 0u);
    ASSERT_NE(fresh.screenProgram, nullptr);
    EXPECT_NE(fresh.screenProgram->programHandle(), 0u);
}

TEST_F(MyCollisionTest, ScreensClearColourOnlyOnTheStartScreenAndAlwaysDepth) {
    MyCollision screens(rules, WindowSize{}, assets);  // its pictures are replaced below
    // Half-transparent, so one pixel shows both the picture and what lay beneath: alpha 128/255 is
    // about 0.502, giving blue 128 and, over red 255, a remainder of 127; over cleared black, red
    // is 0.
    const unsigned char halfBlue[4] = {0, 0, 255, 128};
    for (Texture* texture :
         {screens.startScreenTexture.get(), screens.winScreenTexture.get(), screens.loseScreenTexture.get()}) {
        ASSERT_NE(texture, nullptr);
        glBindTexture(GL_TEXTURE_2D, texture->handle());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, halfBlue);
        // Only level 0 is replaced, so filtering must not depend on mipmap levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const struct {
        void (MyCollision::*draw)();
        bool keepsRed;
    } cases[] = {
        {&MyCollision::drawStartScreen, false},
        {&MyCollision::drawWinScreen, true},
        {&MyCollision::drawLoseScreen, true},
    };
    for (const auto& screen : cases) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1680, 1050);
        glClearColor(1, 0, 0, 1);
        // Depth 0 is the nearest value, so under GL_LESS no fragment passes until the draw call
        // has cleared depth itself.
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Clear values are state that a later glClear picks up: from here a colour clear removes
        // the red, and a depth clear lets the picture through.
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        (screens.*screen.draw)();
        glFinish();
        unsigned char pixel[4] = {};
        glReadPixels(840, 525, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_NEAR(pixel[2], 128, 2) << "the picture is drawn";
        if (screen.keepsRed) {
            EXPECT_NEAR(pixel[0], 127, 2) << "colour is not cleared";
        } else {
            EXPECT_EQ(pixel[0], 0) << "colour is cleared";
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// Setup draws every screen once ahead of time: the window must show nothing of it
// afterwards beyond one pixel, and the frame's GL state must be as setup left it.
TEST_F(MyCollisionTest, PreparingTheScreensKeepsTheStateAndTouchesOnePixel) {
    MyCollision screens(rules, WindowSize{}, assets);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1680, 1050);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With black as the clear colour, a stray full clear during preparation would show as lost red
    // in the centre pixel.
    glClearColor(0, 0, 0, 0);
    // The red is laid down once, before both passes, and each pass starts from a different blend
    // state, so forcing blending on or off would fail one of them.
    for (const bool blending : {true, false}) {
        if (blending) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        screens.prepareScreens();
        glFinish();
        EXPECT_EQ(blending, glIsEnabled(GL_BLEND) == GL_TRUE);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(1680, viewport[2]);
        EXPECT_EQ(1050, viewport[3]);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(GL_TRUE, depthWrites);
        EXPECT_EQ(1680, screens.viewportWidth);
        unsigned char pixel[4] = {};
        glReadPixels(840, 525, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(255, pixel[0]) << "the window beyond the first pixel is untouched";
        EXPECT_EQ(0, pixel[1]);
    }
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    glDisable(GL_BLEND);
}

}  // namespace
}  // namespace pelk
