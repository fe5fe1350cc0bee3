// A private race, as the workers run them (the generated course's proof, the author's
// ghost, the check, the course of the day), says what its pieces say to the log it is
// given and never to the console: in a folder without the game's meshes, each kind of
// piece says its missing collision mesh, run on as the mesh reader always has.
#include "game/autopilot/AutopilotRace.h"
#include "platform/CollectingLog.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/PieceKinds.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <unistd.h>

namespace pelk {
namespace {

class RaceInAnEmptyFolder : public test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        char* here = getcwd(nullptr, 0);
        ASSERT_NE(here, nullptr);
        before = here;
        free(here);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        if (!before.empty()) {
            EXPECT_EQ(chdir(before.c_str()), 0);
        }
        TempFolderTest::TearDown();
    }
    std::string before;
};

TEST_F(RaceInAnEmptyFolder, ItsPiecesSayTheirMissingMeshesToItsLogOnly) {
    Course course;
    course.pieces = {{PieceKind::Ramp, glm::mat4(1.0f)},
                     {PieceKind::Straight, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -8.0f))}};
    const std::string missing = "Impossible to open the file !\n";
    const std::string expected = missing + pieceBasePath(PieceKind::Ramp) + ".stl" + missing +
                                 pieceBasePath(PieceKind::Straight) + ".stl";

    test::CoutCapture console;
    platform::CollectingLog log;
    {
        AutopilotRace race(course, log);
        race.run(60);
    }
    EXPECT_EQ(log.text(), expected);
    EXPECT_EQ(console.text(), "") << "the race wrote to the console itself";
}

}  // namespace
}  // namespace pelk
