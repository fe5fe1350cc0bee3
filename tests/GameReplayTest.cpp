// The real game records the race being played: a new best's replay lands beside its
// ghost, and racing it again without a window gives what the game showed, to the bit.
#include "app/Game.h"
#include "app/Globals.h"
#include "effects/MyCollision.h"
#include "game/Autopilot.h"
#include "game/Controls.h"
#include "ghost/Ghost.h"
#include "physics/PhysicsWorld.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "scene/Murble.h"
#include "tests/sim/ReplayHands.h"
#include "tests/support/StagedGame.h"
#include "track/Course.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace pelk {
namespace {

class GameReplayTest : public test::GlTest {
protected:
    void SetUp() override {
        test::GlTest::SetUp();
        std::string error;
        ASSERT_TRUE(game.start(error)) << error;
    }
    void TearDown() override { game.finish(); }
    test::StagedGame game;
};

TEST_F(GameReplayTest, ANewBestsReplayIsKeptBesideItsGhostAndRacesTheSameRace) {
    const std::string replayPath = "PELK_Zorvel/Tracks/1.replay";
    ASSERT_FALSE(std::filesystem::exists(replayPath));
    TrackFileData file;
    ASSERT_TRUE(readTrackFile("PELK_Zorvel/Tracks/1.track", file));
    const Course course = Course::fromTrack(file);

    Autopilot pilot(physicsWorld, myCollision);
    test::PlayerHands hands(pilot);
    controls->setActionSource(&hands);
    int frame = 0;
    // The start screen a while, then Enter and the autopilot's steering.
    for (; frame < 137; ++frame) game.update(test::unevenFrame(frame));
    hands.keys = {Action::StartRace};
    hands.steering = true;
    for (; frame < 137 + 60 * 100 && myCollision->state != GameState::Won; ++frame) {
        game.update(test::unevenFrame(frame));
        hands.keys.clear();
    }
    ASSERT_EQ(myCollision->state, GameState::Won);
    // What the game showed: its finish, the marble there, the ghost's ring times.
    const double finishTime = myCollision->resultTime;
    const glm::vec3 marbleAtFinish(murble->modelMatrix[3]);
    const std::vector<std::uint32_t> ringTimes = raceGhost->bestRun().ringTimes;
    controls->setActionSource(nullptr);
    teardownGame();  // every file written

    ASSERT_TRUE(std::filesystem::exists("PELK_Zorvel/Tracks/1.ghost"));
    replay::ReplayPlayer player(course);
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
