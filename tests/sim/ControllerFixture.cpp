/*
 * Gives each controller test a folder of its own as working folder and starts the rig inside it.
 * Teardown runs the other way round: the rig stops before the looks it borrowed go, and the old
 * folder is restored before the base class finishes.
 */
#include "tests/sim/ControllerFixture.h"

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

void ControllerFixture::SetUp() {
    TempFolderTest::SetUp();
    // A fatal assertion ends only the function it is in, so a failed base setup has to be noticed
    // here.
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
    // Set only once chdir has succeeded; while it is empty, TearDown has no folder to return to.
    previousFolder = cwd;

    looks = std::make_unique<NoCourseLooks>();
    start(looks.get());
}

void ControllerFixture::TearDown() {
    stop();
    looks.reset();
    if (!previousFolder.empty()) {
        EXPECT_EQ(chdir(previousFolder.c_str()), 0);
    }
    TempFolderTest::TearDown();
}

std::string ControllerFixture::readTrackText() const {
    std::ifstream file(trackPath());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace pelk::test
