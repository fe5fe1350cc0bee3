/*
 * Runs a whole game in the shared GL window from a staged data tree, and offers helpers to read
 * the picture back, save it and place the marble. SharedGameTest starts one game for a suite and
 * hands its parts to each test. Since the window outlives the game, start sets the GL state it
 * needs and finish puts back what later tests rely on.
 */
#include "tests/support/StagedGame.h"

#include "app/Game.h"
#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "tests/support/GlContext.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <cmath>

namespace pelk::test {

bool StagedGame::start(std::string& error) {
    if (!ensureGlContext(&error)) return false;
    // Checked before a new tree is made, so a game still standing keeps the tree it runs in.
    if (built) {
        error = "another test left game objects behind";
        return false;
    }
    tree = std::make_unique<StagedTree>();
    if (!tree->ok()) {
        error = "no staged copy of the data tree";
        return false;
    }
    if (!tree->enter()) {
        error = "cannot enter " + tree->dir;
        return false;
    }

    // What the main loop does before setup; other tests may have changed both.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(0, 0, width, height);
    testing::internal::CaptureStdout();
    built = std::make_unique<Game>(glWindow(), WindowSize{width, height});
    setupOutput = testing::internal::GetCapturedStdout();
    // Taken only after the constructor has returned, since the names are addresses of parts inside
    // the finished game.
    parts.take(*built);
    built->controller().setInput(&input);
    return true;
}

void StagedGame::teardown() {
    built.reset();
    // The names would point into the destroyed game; the empty set makes them null.
    parts = GameNames();
}

void StagedGame::finish() {
    teardown();
    // Later tests share the window: undo what setup and the frames switched on.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1680, 1050);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    if (tree) {
        EXPECT_TRUE(tree->leave());
    }
    tree.reset();
}

void StagedGame::update(double seconds) { built->update(seconds); }

void StagedGame::frame(double seconds) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    update(seconds);
    built->render();
}

StagedGame* SharedGameTest::game = nullptr;
std::string SharedGameTest::startError;

void SharedGameTest::SetUpTestSuite() {
    game = new StagedGame();
    startError.clear();
    // The result is not looked at here: a non-empty startError is what makes SetUp fail each test
    // of the suite.
    game->start(startError);
}

void SharedGameTest::TearDownTestSuite() {
    game->finish();
    delete game;
    game = nullptr;
}

void SharedGameTest::SetUp() {
    GlTest::SetUp();
    ASSERT_TRUE(startError.empty()) << startError;
    // Every test is a new fixture object with null names, so they are copied in each time. The
    // blur and ghost slots keep pointing at their owners, so they follow when the game makes those
    // again.
    static_cast<GameNames&>(*this) = game->names();
}

std::vector<unsigned char> readWindow(WindowSize size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size.width) * size.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // A swap leaves the back buffer undefined, so read after rendering and before swapping.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    if (!bitmap) return false;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);  // FreeImage rows are bottom first too
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel, rows without padding: at width 4, x 1 and y 2 start at byte 36.
            // rgba must hold width * height * 4 bytes.
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            row[x * 4 + FI_RGBA_RED] = p[0];
            row[x * 4 + FI_RGBA_GREEN] = p[1];
            row[x * 4 + FI_RGBA_BLUE] = p[2];
            // Written opaque, whatever alpha the frame left behind.
            row[x * 4 + FI_RGBA_ALPHA] = 255;
        }
    }
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return saved;
}

void parkMarble(PhysicsWorld& physics, const glm::vec3& p) {
    btRigidBody* body = physics.marbleBody;
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(btVector3(p.x, p.y, p.z));
    body->setWorldTransform(pose);
    // Code that reads the pose from the motion state would otherwise see the old place until the
    // next physics step.
    body->getMotionState()->setWorldTransform(pose);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // A sleeping body is not simulated, so without this a parked marble could hang where it was
    // put.
    body->activate(true);
}

}  // namespace pelk::test
