// What the player sees in the right shape and place: a sphere is round at every window
// shape, and the head sits on the marble however long the frame.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "effects/ParticleRenderer.h"
#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "scene/Murble.h"
#include "scene/MurbleHead.h"
#include "tests/support/StagedGame.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelk {
namespace {

class ProportionAndPoseTest : public test::GlTest, protected test::GameNames {
protected:
    bool start(std::string& error) {
        if (!game.start(error)) return false;
        static_cast<test::GameNames&>(*this) = game.names();
        return true;
    }
    void TearDown() override {
        game.finish();
        GlTest::TearDown();
    }
    test::StagedGame game;
};

// The bounding box of the pixels that differ clearly between two pictures of the window.
struct Box {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

Box changedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width, int height) {
    Box box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(a[i + c] - b[i + c]));
            if (difference < 60) continue;  // the faint edge of the glow is not the sphere
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return box;
}

TEST_F(ProportionAndPoseTest, TheMarbleIsRoundAtEveryWindowShape) {
    const struct {
        int width, height;
    } shapes[] = {{1680, 1050}, {800, 600}, {1280, 1024}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        game.width = shape.width;
        game.height = shape.height;
        std::string error;
        ASSERT_TRUE(start(error)) << error;
        game.input.held = {GLFW_KEY_ENTER};
        game.update(1.0 / 60.0);
        game.input.held.clear();

        // High above the course, looking level into the sky: the marble three units ahead
        // shows against the sky, its shadow and the course far out of view.
        const glm::vec3 eye(0.0f, 300.0f, 0.0f);
        const glm::vec3 marbleAt(0.0f, 300.0f, -3.0f);
        const auto render = [&](const glm::vec3& marble) {
            particleRenderer->pool.particleCount = 0;
            murble->modelMatrix = glm::translate(glm::mat4(1.0f), marble);
            // The head would stand on top of the sphere: out of the picture with it.
            murble->head->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1000.0f, 0.0f));
            FrameView from = *frameView;
            from.view = glm::lookAt(eye, marbleAt, glm::vec3(0.0f, 1.0f, 0.0f));
            from.projection = controls->camera().projection;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            raceFrame->draw(from);
            return test::readWindow({game.width, game.height});
        };
        const std::vector<unsigned char> with = render(marbleAt);
        const std::vector<unsigned char> without = render(marbleAt + glm::vec3(0.0f, -1000.0f, 0.0f));
        const Box box = changedPixels(with, without, shape.width, shape.height);
        ASSERT_GT(box.width(), 40) << "no marble drawn";
        const double ratio = static_cast<double>(box.width()) / box.height();
        EXPECT_NEAR(ratio, 1.0, 0.03) << "drawn " << box.width() << " x " << box.height() << " pixels";
        game.finish();
    }
}

// A long frame at speed: the head is posed from the same pose the marble is drawn at.
TEST_F(ProportionAndPoseTest, TheHeadSitsOnTheMarbleAfterALongFrameAtSpeed) {
    std::string error;
    ASSERT_TRUE(start(error)) << error;
    game.input.held = {GLFW_KEY_ENTER};
    game.update(1.0 / 60.0);
    game.input.held.clear();
    physicsWorld->marbleBody->setLinearVelocity(btVector3(10.0f, 0.0f, 0.0f));
    game.update(0.2);
    const glm::vec3 marble(murble->modelMatrix[3]);
    const glm::vec3 head(murble->head->modelMatrix[3]);
    // The head rides 0.3 from the marble's centre, leaning the way it moves.
    EXPECT_NEAR(glm::distance(head, marble), 0.3f, 0.01f)
        << "head at " << head.x << ", " << head.y << ", " << head.z << "; marble at " << marble.x << ", " << marble.y
        << ", " << marble.z;
}

}  // namespace
}  // namespace pelk
