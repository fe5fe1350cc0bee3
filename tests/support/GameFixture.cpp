/*
 * Gives each test a controller inside a staged data tree shared by the suite, its course drawn
 * through real shader programs. Programs, looks and rig are built in that order, and taken down
 * from the rig backwards, because each is handed plain pointers to the one before.
 */
#include "tests/support/GameFixture.h"

#include "scene/ShaderProgram.h"

namespace pelk::test {

std::unique_ptr<StagedTree> GameFixture::stage;

void GameFixture::SetUpTestSuite() { stage = std::make_unique<StagedTree>(); }

void GameFixture::TearDownTestSuite() {
    stage.reset();
}

void GameFixture::SetUp() {
    GlTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so this one has to check.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stage && stage->ok()) << "no staged copy of the data tree";

    ASSERT_TRUE(stage->enter()) << "cannot enter " << stage->dir;

    normalmap = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/normalmap.vert", "PELK_Zorvel/Shader/normalmap.frag");
    defaults = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/default.vert", "PELK_Zorvel/Shader/default.frag");
    looks = std::make_unique<GlCourseLooks>(normalmap.get(), defaults.get(), assets);
    start(looks.get());
}

void GameFixture::TearDown() {
    stop();
    looks.reset();
    normalmap.reset();
    defaults.reset();
    if (stage) {
        EXPECT_TRUE(stage->leave());
    }
}

}  // namespace pelk::test
