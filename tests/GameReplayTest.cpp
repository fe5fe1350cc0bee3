// The real game records the race being played: a new best's replay lands beside its
// ghost, and racing it again without a window gives what the game showed, to the bit.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "effects/MyCollision.h"
#include "game/autopilot/Autopilot.h"
#include "game/Controls.h"
#include "ghost/CourseDigest.h"
#include "ghost/Ghost.h"
#include "physics/PhysicsWorld.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "scene/Murble.h"
#include "tests/sim/ReplayHands.h"
#include "tests/support/StagedGame.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace pelk {
namespace {

class GameReplayTest : public test::GlTest, protected test::GameNames {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
        static_cast<test::GameNames&>(*this) = game.names();
    }
    void TearDown() override { game.finish(); }

    std::string replayWatchingLabel() const { return game.game().watchingLabel(); }
    // As the frame loop ends the game: every file written.
    void teardownGame() { game.teardown(); }

    // The start screen a while, then Enter and the autopilot's steering, frames uneven,
    // until the race is won.
    void winWithTheAutopilot() {
        Autopilot pilot(physicsWorld, &myCollision->rules);
        test::PlayerHands hands(pilot);
        controls->setActionSource(&hands);
        for (; frame < 137; ++frame) game.update(test::unevenFrame(frame));
        hands.keys = {Action::StartRace};
        hands.steering = true;
        for (const int end = frame + 60 * 100; frame < end && myCollision->rules.state != GameState::Won; ++frame) {
            game.update(test::unevenFrame(frame));
            hands.keys.clear();
        }
        controls->setActionSource(nullptr);
    }
    // A frame of 1/60 s with these keys held, then one with none.
    void press(std::set<int> keys) {
        game.input.held = std::move(keys);
        game.update(1.0 / 60.0);
        game.input.held.clear();
        game.update(1.0 / 60.0);
    }

    // A key pressed and let go between two frames.
    void tap(int key) {
        game.input.tapped = {key};
        game.update(1.0 / 60.0);
        game.input.tapped.clear();
    }

    test::StagedGame game;
    int frame = 0;
};

TEST_F(GameReplayTest, ANewBestsReplayIsKeptBesideItsGhostAndRacesTheSameRace) {
    const std::string replayPath = "PELK_Zorvel/Tracks/1.replay";
    ASSERT_FALSE(std::filesystem::exists(replayPath));
    TrackFileData file;
    ASSERT_TRUE(readTrackFile("PELK_Zorvel/Tracks/1.track", file));
    const Course course = Course::fromTrack(file);

    winWithTheAutopilot();
    ASSERT_EQ(myCollision->rules.state, GameState::Won);
    // What the game showed: its finish, the marble there, the ghost's ring times.
    const double finishTime = myCollision->rules.resultTime;
    const glm::vec3 marbleAtFinish(murble->modelMatrix[3]);
    const std::vector<std::uint32_t> ringTimes = raceGhost->bestRun().ringTimes;
    teardownGame();  // every file written

    ASSERT_TRUE(std::filesystem::exists("PELK_Zorvel/Tracks/1.ghost"));
    replay::ReplayPlayer player(course, pelk::testConsole());
    replay::ReplayRun run;
    std::string why;
    ASSERT_TRUE(replay::readReplayFile(replayPath, player.courseDigest(), run, why)) << why;
    const replay::ReplayOutcome replayed = player.play(run);
    ASSERT_TRUE(replayed.finished);
    EXPECT_EQ(replay::ReplayPlayer::difference(run, replayed), "");
    EXPECT_EQ(std::memcmp(&replayed.finishTime, &finishTime, sizeof finishTime), 0)
        << replayed.finishTime << " ms replayed, " << finishTime << " ms in the game";
    EXPECT_EQ(std::memcmp(&replayed.finalPosition, &marbleAtFinish, sizeof marbleAtFinish), 0);
    ASSERT_EQ(replayed.ringTimes.size(), ringTimes.size());
    for (std::size_t i = 0; i < ringTimes.size(); ++i) {
        EXPECT_EQ(replayed.ringTimes[i], static_cast<double>(ringTimes[i])) << "ring " << i;
    }
}

}  // namespace
}  // namespace pelk

namespace pelk {
namespace {

// R on the win screen watches the best run just kept: P pauses it, Left and Right slow it
// and speed it; it keeps nothing, and ends back on the win screen as it was.
TEST_F(GameReplayTest, RWatchesTheBestRunAndGoesBackToTheScreenItCameFrom) {
    winWithTheAutopilot();
    ASSERT_EQ(myCollision->rules.state, GameState::Won);
    for (int i = 0; i < 10; ++i) game.update(1.0 / 60.0);
    const double result = myCollision->rules.resultTime;
    // Written since: the ghost, the replay and the track (R waits for them to be on disk).
    const auto stamp = [](const char* file) {
        return std::filesystem::last_write_time(std::string("PELK_Zorvel/Tracks/") + file);
    };
    press({GLFW_KEY_R});
    const auto ghostWritten = stamp("1.ghost");
    const auto replayWritten = stamp("1.replay");
    const auto trackWritten = stamp("1.track");
    ASSERT_EQ(replayWatchingLabel(), "Replay 1x");
    for (int i = 0; i < 30; ++i) game.update(1.0 / 60.0);
    EXPECT_EQ(myCollision->rules.state, GameState::Playing);
    EXPECT_GE(myCollision->rules.raceMilliseconds(), 400.0);
    EXPECT_LE(myCollision->rules.raceMilliseconds(), 540.0);

    press({GLFW_KEY_RIGHT});
    EXPECT_EQ(replayWatchingLabel(), "Replay 4x");
    press({GLFW_KEY_LEFT});
    press({GLFW_KEY_LEFT});
    EXPECT_EQ(replayWatchingLabel(), "Replay 1/4x");
    tap(GLFW_KEY_P);
    EXPECT_EQ(replayWatchingLabel(), "Replay 1/4x paused");
    const double pausedAt = myCollision->rules.raceMilliseconds();
    const glm::vec3 marble(murble->modelMatrix[3]);
    for (int i = 0; i < 30; ++i) game.update(1.0 / 60.0);
    EXPECT_EQ(myCollision->rules.raceMilliseconds(), pausedAt);
    EXPECT_EQ(glm::vec3(murble->modelMatrix[3]), marble);
    tap(GLFW_KEY_P);
    tap(GLFW_KEY_RIGHT);
    tap(GLFW_KEY_RIGHT);
    EXPECT_EQ(replayWatchingLabel(), "Replay 4x");
    // To its end: the race it shows is the best one, its marble ending where it ended.
    for (int i = 0; i < 60 * 60 && !replayWatchingLabel().empty(); ++i) game.update(1.0 / 60.0);
    EXPECT_EQ(replayWatchingLabel(), "");
    replay::ReplayRun kept;
    std::string why;
    ASSERT_TRUE(replay::readReplayFile("PELK_Zorvel/Tracks/1.replay", ghost::courseDigest(controls->drawn()), kept, why))
        << why;
    EXPECT_EQ(kept.finishTime, result);
    const glm::vec3 ended(murble->modelMatrix[3]);
    EXPECT_EQ(std::memcmp(&ended, &kept.finalPosition, sizeof ended), 0)
        << ended.x << " " << ended.y << " " << ended.z << " watched, recorded " << kept.finalPosition.x << " "
        << kept.finalPosition.y << " " << kept.finalPosition.z;
    EXPECT_EQ(myCollision->rules.state, GameState::Won);
    EXPECT_EQ(myCollision->rules.resultTime, result);
    for (int i = 0; i < 10; ++i) game.update(1.0 / 60.0);
    teardownGame();
    EXPECT_EQ(stamp("1.ghost"), ghostWritten);
    EXPECT_EQ(stamp("1.replay"), replayWritten);
    EXPECT_EQ(stamp("1.track"), trackWritten);
}

// R again stops watching at once; in the editor R turns the selection and watches nothing.
TEST_F(GameReplayTest, RAgainStopsWatchingAndTheEditorsRWatchesNothing) {
    winWithTheAutopilot();
    ASSERT_EQ(myCollision->rules.state, GameState::Won);
    game.update(1.0 / 60.0);
    press({GLFW_KEY_R});
    ASSERT_EQ(replayWatchingLabel(), "Replay 1x");
    for (int i = 0; i < 20; ++i) game.update(1.0 / 60.0);
    EXPECT_EQ(myCollision->rules.state, GameState::Playing);
    tap(GLFW_KEY_R);
    EXPECT_EQ(replayWatchingLabel(), "");
    EXPECT_EQ(myCollision->rules.state, GameState::Won);

    press({GLFW_KEY_E});
    ASSERT_TRUE(controls->editor().editMode);
    press({GLFW_KEY_R});
    EXPECT_EQ(replayWatchingLabel(), "");
}

}  // namespace
}  // namespace pelk
