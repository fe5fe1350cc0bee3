#include "tests/sim/ControllerFixture.h"

#include "platform/DataPaths.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk::test {

namespace fs = std::filesystem;

const char* const ControllerFixture::courseText =
    "straight 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
    "ring 1 0 0 0 0 1 0 0 0 0 1 0 2 1 0 1\n"
    "ring 1 0 0 0 0 1 0 0 0 0 1 0 4 1 0 1\n"
    "besttime 5000\n";

void ControllerFixture::SetUp() {
    TempFolderTest::SetUp();
    if (HasFatalFailure()) return;
    // The pieces' meshes are only read: the shipped ones serve. The tracks are the test's.
    std::error_code error;
    fs::create_directories(fs::path(folder) / "PELK_Zorvel" / "Tracks", error);
    ASSERT_FALSE(error) << error.message();
    fs::create_directory_symlink(fs::path(ZORVEL_STAGE_DIR) / "PELK_Zorvel" / "Objects",
                                 fs::path(folder) / "PELK_Zorvel" / "Objects", error);
    ASSERT_FALSE(error) << error.message();
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0) << "cannot enter " << folder;
    previousFolder = cwd;
    std::ofstream(trackPath(), std::ios::trunc) << courseText;

    looks = std::make_unique<NoCourseLooks>();
    physics = std::make_unique<PhysicsWorld>();
    physics->createGroundBody();
    physics->createMarbleBody();
    rules = std::make_unique<RaceRules>(&marble, &drawn);
    referee = rules.get();

    buildControls(window);
}

void ControllerFixture::buildControls(WindowSize size) {
    if (controls) {
        controls.reset();
        clearCourse();
    }
    testing::internal::CaptureStdout();
    controls = std::make_unique<Controls>(ControlsWorld{&drawn, looks.get(), physics.get(), referee, data::trackFile,
                                                        &input, &gamepad, nullptr, size});
    constructionOutput = testing::internal::GetCapturedStdout();
    controls->setInput(&input);
    controls->setGamepad(&gamepad);
}

void ControllerFixture::TearDown() {
    controls.reset();
    clearCourse();
    referee = nullptr;
    rules.reset();
    physics.reset();
    looks.reset();
    if (!previousFolder.empty()) {
        EXPECT_EQ(chdir(previousFolder.c_str()), 0);
    }
    TempFolderTest::TearDown();
}

void ControllerFixture::clearCourse() {
    // A live controller lets its course go through its own path: the lists follow it.
    if (controls) return controls->editCourse(CourseEdit::replace(Course{}));
    drawn.pieces.clear();
    drawn.rings.clear();
    if (physics) physics->removeAllTrackBodies();
}

void ControllerFixture::update(std::uint32_t milliseconds) {
    referee->stepped(1);
    controls->update(milliseconds / 1000.0);
}

std::string ControllerFixture::trackPath() const { return "PELK_Zorvel/Tracks/1.track"; }

std::string ControllerFixture::readTrackText() const {
    std::ifstream file(trackPath());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace pelk::test
