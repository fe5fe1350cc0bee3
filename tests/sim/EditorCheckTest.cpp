// X in the editor: the autopilot races the course being edited on a worker thread and
// the verdict comes back as a line: the time of a win, or the ring it could not reach.
#include "game/editor/CourseCheckJob.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pelk {
namespace {

using test::shippedCourse;

// The check's line, once the worker has ended: the next update shows it.
std::string verdictLine(test::EditorWorld& world) {
    world.controls->editorTools().checkJob.wait();
    world.update(16, {});
    for (const std::string& line : world.controls->editorTools().statusLines(world.controls->ticks())) {
        if (line.rfind("Check: ", 0) == 0) return line;
    }
    return "no verdict";
}

TEST(EditorCheckTest, XSaysTheTimeOfAWinOnTheWorker) {
    const Course course = shippedCourse();
    const CourseCheckJob::Verdict direct = CourseCheckJob::check(course, pelk::testConsole());
    ASSERT_TRUE(direct.won);
    EXPECT_GT(direct.raceMilliseconds, 0u);

    test::EditorWorld world(course);
    world.press({GLFW_KEY_E});
    world.press({GLFW_KEY_X});
    EXPECT_EQ(verdictLine(world), "Check: won in " + RaceRules::formatTime(direct.raceMilliseconds))
        << "the worker's race is the same race";
    EXPECT_EQ(world.controls->course(), course) << "checking changes nothing";
}

TEST(EditorCheckTest, XSaysWhichRingCouldNotBeReached) {
    Course course = shippedCourse();
    ASSERT_GE(course.rings.size(), 2u);
    // The second ring high above the course: the marble takes the first, never the second.
    course.rings[1] = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 500.0f, 0.0f));
    const CourseCheckJob::Verdict direct = CourseCheckJob::check(course, pelk::testConsole());
    EXPECT_FALSE(direct.won);
    EXPECT_EQ(direct.missedRing, 1);

    test::EditorWorld world(course);
    world.press({GLFW_KEY_E});
    world.press({GLFW_KEY_X});
    const std::string line = verdictLine(world);
    EXPECT_EQ(line.rfind("Check: ring 2 of " + std::to_string(course.rings.size()) + " not reached", 0), 0u) << line;
}

}  // namespace
}  // namespace pelk
