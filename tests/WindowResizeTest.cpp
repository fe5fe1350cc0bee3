// The options screen changes the window's size while the game runs: every part sized by
// the window must follow, or the picture is cut, stretched or drawn into the wrong place.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "app/PlaceWindow.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "tests/support/StagedGame.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

namespace pelk {
namespace {

class WindowResizeTest : public test::GlTest, protected test::GameNames {
protected:
    bool start(std::string& error) {
        if (!game.start(error)) return false;
        static_cast<test::GameNames&>(*this) = game.names();
        return true;
    }
    // As the options screen resizes the game's window.
    void resizeGame(WindowSize size) {
        if (game.running()) game.game().resize(size);
    }
    void chooseGraphics(const Options& chosen) {
        if (game.running()) game.game().chooseGraphics(chosen);
    }
    void TearDown() override {
        // The test window is shared by the whole process: back to its size.
        placeWindow(test::glWindow(), {1680, 1050}, false);
        resizeGame({1680, 1050});
        game.finish();
    }
    test::StagedGame game;
};

TEST_F(WindowResizeTest, EveryPartSizedByTheWindowFollowsANewSize) {
    std::string error;
    ASSERT_TRUE(start(error)) << error;
    for (const WindowSize size : {WindowSize{1024, 640}, WindowSize{800, 600}, WindowSize{1680, 1050}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const WindowSize placed = placeWindow(test::glWindow(), size, false);
        EXPECT_EQ(size.width, placed.width);
        EXPECT_EQ(size.height, placed.height);
        resizeGame(placed);

        EXPECT_EQ(size.width, gaussBlur->width);
        EXPECT_EQ(size.height, gaussBlur->height);
        // The game keeps the new size: a blur remade for another bloom is made at it.
        for (const Options::Bloom bloom : {Options::Bloom::Half, Options::Bloom::Full}) {
            Options chosen;
            chosen.bloom = bloom;
            chooseGraphics(chosen);
            EXPECT_EQ(size.width, gaussBlur->width);
            EXPECT_EQ(size.height, gaussBlur->height);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, gaussBlur->sceneFramebuffer());
        EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_EQ(size.width, myCollision->viewportWidth);
        EXPECT_EQ(size.height, shadowMap->viewportHeight);
        // The camera keeps the window's proportions, so the marble stays round.
        const glm::mat4& projection = controls->camera().projection;
        EXPECT_NEAR(size.aspect(), projection[1][1] / projection[0][0], 1e-4);

        controls->editor().editMode = false;
        controls->startRace(true);
        game.frame(1.0 / 60.0);
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
        // The race frame ends with the composite over the whole window and nothing beyond it.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(size.width, viewport[2]);
        EXPECT_EQ(size.height, viewport[3]);
    }
}

}  // namespace
}  // namespace pelk
