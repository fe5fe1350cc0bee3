// Choosing a course on the start screen of the real game: Right brings in the set's second
// course, Enter races it, B wins it; its track file and its record change and nothing of
// the first course's does. The screens about the choice draw without a GL error.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "effects/MyCollision.h"
#include "game/race/BestTimes.h"
#include "game/Controls.h"
#include "game/courses/CourseRecords.h"
#include "game/courses/CourseSet.h"
#include "platform/DataPaths.h"
#include "tests/support/ScriptedGamepad.h"
#include "tests/support/StagedGame.h"
#include "track/Course.h"
#include "track/CourseCatalogue.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelk {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CourseChoice : public test::SharedGameTest {
protected:
    // Pressed for one frame, released for the next: a one-shot key acts once per press.
    static void tap(int key) {
        game->input.held.insert(key);
        game->frame(0.2);
        game->input.held.erase(key);
        game->frame(0.0);
    }
};

TEST_F(CourseChoice, RightEnterAndAFinishRaceTheSecondCourseAndOnlyItsRecordsChange) {
    ASSERT_NE(controls->picker().courseSet(), nullptr);
    const CourseSet& courses = *controls->picker().courseSet();
    ASSERT_GE(courses.size(), 2u) << "the shipped set has one course";
    ASSERT_EQ(courses.chosenCourse().file, "1.track");
    ASSERT_EQ(controls->race().trackPath, data::trackFile);
    const std::string folder = data::trackFolder;
    const std::string second = folder + "/" + courses.courses().courses[1].file;
    const std::string records = folder + "/" + CourseSet::recordsName;
    const std::string firstTrack = slurp(data::trackFile);
    const bool firstGhost = std::filesystem::exists(data::ghostFile);
    ASSERT_FALSE(std::filesystem::exists(records)) << "the shipped tree holds a player's records";
    TrackFileData file;
    ASSERT_TRUE(readTrackFile(second, file));
    Course secondCourse = Course::fromTrack(file);
    // A course without a best time is raced against none (any finish wins).
    if (secondCourse.bestTime == 0.0) secondCourse.bestTime = noBestTime;

    tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(courses.chosenIndex(), 1u);
    EXPECT_EQ(controls->race().trackPath, second);
    EXPECT_EQ(controls->course(), secondCourse);
    EXPECT_EQ(myCollision->rules.state, GameState::Start);
    EXPECT_EQ(myCollision->rules.bestTime, secondCourse.bestTime);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    tap(GLFW_KEY_ENTER);
    EXPECT_EQ(myCollision->rules.state, GameState::Playing);
    EXPECT_EQ(controls->course(), secondCourse);
    // Without a time to beat a win sets no record: C gives the course one first.
    if (secondCourse.bestTime == noBestTime) {
        tap(GLFW_KEY_C);
        secondCourse.bestTime = resetBestTime;
    }
    // Every ring taken: the next frame ends the race, faster than the best time.
    myCollision->rules.collectedRings.clear();
    for (std::size_t i = 0; i < controls->drawn().rings.size(); ++i) myCollision->rules.collectedRings.push_back(static_cast<int>(i));
    game->frame(0.0);
    ASSERT_EQ(myCollision->rules.state, GameState::Won);
    ASSERT_TRUE(myCollision->rules.hasResult);
    secondCourse.bestTime = myCollision->rules.resultTime;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The win saved the second course's file and its record, as a win saves the first's.
    TrackFileData saved;
    ASSERT_TRUE(readTrackFile(second, saved));
    EXPECT_EQ(Course::fromTrack(saved), secondCourse);
    CourseRecords kept(records, pelk::testConsole());
    kept.load();
    const Medal medal = Medals(courses.courses().courses[1].authorMs).earned(secondCourse.bestTime);
    EXPECT_EQ(kept.find(courses.courses().courses[1].file),
              (CourseRecord{static_cast<std::uint32_t>(secondCourse.bestTime), medal}));
    EXPECT_EQ(slurp(records), std::string(CourseRecords::header) + "\n" + courses.courses().courses[1].file + " " +
                                  std::to_string(static_cast<std::uint32_t>(secondCourse.bestTime)) + " " +
                                  Medals::name(medal) + "\n");
    EXPECT_EQ(slurp(data::trackFile), firstTrack);
    EXPECT_EQ(std::filesystem::exists(data::ghostFile), firstGhost);

    // Back to the start screen and round the set to the first course: its own best again.
    myCollision->rules.state = GameState::Start;
    for (std::size_t i = 1; i < courses.size(); ++i) tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(courses.chosenIndex(), 0u);
    EXPECT_EQ(controls->race().trackPath, data::trackFile);
    TrackFileData first;
    ASSERT_TRUE(readTrackFile(data::trackFile, first));
    EXPECT_EQ(controls->course().pieces, Course::fromTrack(first).pieces);
    tap(GLFW_KEY_LEFT);
    EXPECT_EQ(courses.chosenIndex(), courses.size() - 1);
    tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(courses.chosenIndex(), 0u);
    EXPECT_EQ(slurp(data::trackFile), firstTrack);
}

// C drops the best run of the course being raced: its own ghost file, no other's.
TEST_F(CourseChoice, EachCourseKeepsItsOwnBestRunBesideItsTrack) {
    ASSERT_NE(controls->picker().courseSet(), nullptr);
    const CourseSet& courses = *controls->picker().courseSet();
    ASSERT_GE(courses.size(), 2u);
    const std::string folder = data::trackFolder;
    const std::string firstGhost = CourseCatalogue::ghostPathIn(folder, courses.courses().courses[0]);
    const std::string secondGhost = CourseCatalogue::ghostPathIn(folder, courses.courses().courses[1]);
    ASSERT_EQ(firstGhost, data::ghostFile);
    ASSERT_NE(secondGhost, firstGhost);
    myCollision->rules.state = GameState::Start;
    while (courses.chosenIndex() != 1) tap(GLFW_KEY_RIGHT);
    std::ofstream(firstGhost) << "first";
    std::ofstream(secondGhost) << "second";
    tap(GLFW_KEY_C);
    EXPECT_FALSE(std::filesystem::exists(secondGhost));
    EXPECT_EQ(slurp(firstGhost), "first");
    tap(GLFW_KEY_LEFT);
    ASSERT_EQ(courses.chosenIndex(), 0u);
    tap(GLFW_KEY_C);
    EXPECT_FALSE(std::filesystem::exists(firstGhost));
}

TEST_F(CourseChoice, LShowsTheCourseListAndHTheKeysOnTheStartScreenOnly) {
    myCollision->rules.state = GameState::Start;
    tap(GLFW_KEY_L);
    EXPECT_TRUE(controls->picker().showList);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    tap(GLFW_KEY_H);
    EXPECT_FALSE(controls->picker().showList);
    EXPECT_TRUE(controls->picker().showKeys);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    tap(GLFW_KEY_H);
    EXPECT_FALSE(controls->picker().showKeys);
    tap(GLFW_KEY_L);
    tap(GLFW_KEY_ENTER);
    EXPECT_EQ(myCollision->rules.state, GameState::Playing);
    EXPECT_FALSE(controls->picker().showList);
    tap(GLFW_KEY_L);
    EXPECT_FALSE(controls->picker().showList);
}

TEST_F(CourseChoice, TheDpadChoosesAsLeftAndRightDoOnTheStartScreenOnly) {
    ASSERT_NE(controls->picker().courseSet(), nullptr);
    ASSERT_GE(controls->picker().courseSet()->size(), 2u);
    test::ScriptedGamepad pad;
    pad.plugIn();
    controls->setGamepad(&pad);
    const auto push = [&pad](int button) {
        pad.pad.buttons[button] = true;
        game->frame(0.2);
        pad.pad.buttons[button] = false;
        game->frame(0.0);
    };
    myCollision->rules.state = GameState::Start;
    const std::size_t before = controls->picker().courseSet()->chosenIndex();
    push(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
    const std::size_t next = (before + 1) % controls->picker().courseSet()->size();
    EXPECT_EQ(controls->picker().courseSet()->chosenIndex(), next);
    push(GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
    EXPECT_EQ(controls->picker().courseSet()->chosenIndex(), before);
    const std::string path = controls->race().trackPath;
    // In a race the arrows choose nothing.
    controls->startRace(true);
    push(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
    tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(controls->picker().courseSet()->chosenIndex(), before);
    EXPECT_EQ(controls->race().trackPath, path);
    controls->setGamepad(nullptr);
}

}  // namespace
}  // namespace pelk
