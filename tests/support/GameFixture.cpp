#include "tests/support/GameFixture.h"

#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "platform/DataPaths.h"
#include "scene/ShaderProgram.h"
#include "track/Ring.h"

#include <fstream>

namespace pelk::test {

std::unique_ptr<StagedTree> GameFixture::stage;

void GameFixture::SetUpTestSuite() { stage = std::make_unique<StagedTree>(); }

void GameFixture::TearDownTestSuite() {
    stage.reset();
}

const char* const GameFixture::courseText =
    "straight 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
    "ring 1 0 0 0 0 1 0 0 0 0 1 0 2 1 0 1\n"
    "ring 1 0 0 0 0 1 0 0 0 0 1 0 4 1 0 1\n"
    "besttime 5000\n";

void GameFixture::SetUp() {
    GlTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stage && stage->ok()) << "no staged copy of the data tree";

    ASSERT_TRUE(stage->enter()) << "cannot enter " << stage->dir;
    std::ofstream(trackPath(), std::ios::trunc) << courseText;

    normalmap = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/normalmap.vert", "PELK_Zorvel/Shader/normalmap.frag");
    defaults = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/default.vert", "PELK_Zorvel/Shader/default.frag");
    looks = std::make_unique<GlCourseLooks>(normalmap.get(), defaults.get(), assets);
    physics = std::make_unique<PhysicsWorld>();
    physics->createGroundBody();
    physics->createMarbleBody();
    rules = std::make_unique<RaceRules>(&marble, &drawn);
    referee = rules.get();

    buildControls(window);
}

void GameFixture::buildControls(WindowSize size) {
    if (controls) {
        controls.reset();
        clearCourse();
    }
    testing::internal::CaptureStdout();
    controls = std::make_unique<Controls>(ControlsWorld{&drawn, looks.get(), physics.get(), referee, data::trackFile,
                                                        &input, &gamepad, nullptr, size},
                                          console);
    constructionOutput = testing::internal::GetCapturedStdout();
    controls->setInput(&input);
    controls->setGamepad(&gamepad);
}

void GameFixture::TearDown() {
    controls.reset();
    clearCourse();
    referee = nullptr;
    rules.reset();
    physics.reset();
    looks.reset();
    normalmap.reset();
    defaults.reset();
    if (stage) {
        EXPECT_TRUE(stage->leave());
    }
}

void GameFixture::clearCourse() {
    // A live controller lets its course go through its own path: the lists follow it.
    if (controls) return controls->editCourse(CourseEdit::replace(Course{}));
    drawn.pieces.clear();
    drawn.rings.clear();
    if (physics) physics->removeAllTrackBodies();
}

void GameFixture::update(std::uint32_t milliseconds) {
    referee->stepped(1);
    controls->update(milliseconds / 1000.0);
}

std::string GameFixture::trackPath() const { return "PELK_Zorvel/Tracks/1.track"; }

}  // namespace pelk::test
