#include "effects/MyCollision.h"

#include "app/Globals.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "tests/support/GameFixture.h"
#include "track/Ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelk {
namespace {

using test::MarbleStub;
using test::placedAt;
using test::SimulatedClock;

class MyCollisionTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        savedRings.swap(ringList);
        savedWidth = windowWidth;
        savedHeight = windowHeight;
        windowWidth = 1680;
        windowHeight = 1050;
        platform::setClockSource(&clock);
        program = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/default.vert", "PELK_Zorvel/Shader/default.frag");
        // The screen pictures make construction slow: one referee serves the suite, reset here.
        if (!sharedReferee) sharedReferee = std::make_unique<MyCollision>(&marble);
        referee = sharedReferee.get();
        referee->marble = &marble;
        referee->state = GameState::Start;
        referee->collectedRings.clear();
        referee->bestTime = 0.0;
        referee->raceStartTime = 0.0;
    }

    static void TearDownTestSuite() { sharedReferee.reset(); }

    void TearDown() override {
        for (scene::Ring* ring : ringList) delete ring;
        ringList.clear();
        ringList.swap(savedRings);
        program.reset();
        platform::setClockSource(nullptr);
        windowWidth = savedWidth;
        windowHeight = savedHeight;
    }

    void addRing(const glm::vec3& position) { ringList.push_back(new scene::Ring(placedAt(position), program.get())); }
    void putMarble(const glm::vec3& position) { marble.modelMatrix = placedAt(position); }
    void startRace(double best) {
        referee->state = GameState::Playing;
        referee->collectedRings.clear();
        referee->raceStartTime = clock.ticks;
        referee->bestTime = best;
    }

    SimulatedClock clock;
    MarbleStub marble;
    std::unique_ptr<ShaderProgram> program;
    static std::unique_ptr<MyCollision> sharedReferee;
    MyCollision* referee = nullptr;
    std::vector<scene::Ring*> savedRings;
    int savedWidth = 0;
    int savedHeight = 0;
};

std::unique_ptr<MyCollision> MyCollisionTest::sharedReferee;

TEST_F(MyCollisionTest, StartsInStartStateWithTheWindowSizeAndTheSharedRingList) {
    windowWidth = 800;
    windowHeight = 600;
    const MyCollision fresh(&marble);
    EXPECT_EQ(fresh.state, GameState::Start);
    EXPECT_EQ(fresh.rings, &ringList);
    EXPECT_EQ(fresh.marble, &marble);
    EXPECT_EQ(fresh.viewportWidth, 800);
    EXPECT_EQ(fresh.viewportHeight, 600);
    EXPECT_TRUE(fresh.collectedRings.empty());
    EXPECT_NE(fresh.vertexArray, 0u);
    EXPECT_NE(fresh.quadBuffer, 0u);
    ASSERT_NE(fresh.screenProgram, nullptr);
    EXPECT_NE(fresh.screenProgram->programHandle, 0u);
}

TEST_F(MyCollisionTest, CollectsARingWithinOneUnitOfTheMarble) {
    const struct {
        glm::vec3 offset;
        bool collected;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, true},  {{0.5f, 0.0f, 0.0f}, true},   {{0.0f, 1.0f, 0.0f}, true},
        {{0.0f, 0.0f, -1.0f}, true}, {{1.001f, 0.0f, 0.0f}, false}, {{0.0f, -1.01f, 0.0f}, false},
        {{0.8f, 0.8f, 0.0f}, false},
    };
    const glm::vec3 marblePosition(3.0f, 2.0f, -7.0f);
    putMarble(marblePosition);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z);
        addRing(marblePosition + c.offset);
        startRace(1e9);
        referee->checkRace();
        EXPECT_EQ(referee->isCollected(0), c.collected);
        EXPECT_EQ(referee->collectedRings.size(), c.collected ? 1u : 0u);
        delete ringList.back();
        ringList.clear();
    }
}

TEST_F(MyCollisionTest, CollectsSeveralRingsOfOneUpdateInIndexOrderAndEachOnce) {
    addRing({0, 0, 0.5f});   // 0: near
    addRing({10, 0, 0});     // 1: far
    addRing({0, 0.5f, 0});   // 2: near
    putMarble({0, 0, 0});
    startRace(1e9);
    referee->checkRace();
    EXPECT_EQ(referee->collectedRings, (std::vector<int>{0, 2}));
    referee->checkRace();
    EXPECT_EQ(referee->collectedRings, (std::vector<int>{0, 2}));
    putMarble({10, 0, 0.2f});
    referee->checkRace();
    EXPECT_EQ(referee->collectedRings, (std::vector<int>{0, 2, 1}));
    EXPECT_FALSE(referee->isCollected(3));
    EXPECT_EQ(referee->state, GameState::Playing);
}

TEST_F(MyCollisionTest, RaceEndsOnTheUpdateAfterTheLastRingAndTimesThatUpdate) {
    addRing({0, 0, 0});
    addRing({5, 0, 0});
    putMarble({0, 0, 0});
    startRace(60000.0);
    const std::uint32_t start = clock.ticks;
    referee->checkRace();
    clock.advanceMilliseconds(1000);
    putMarble({5, 0, 0});
    referee->checkRace();
    EXPECT_EQ(referee->collectedRings.size(), 2u);
    EXPECT_EQ(referee->state, GameState::Playing) << "the last pickup does not end the race by itself";
    clock.advanceMilliseconds(250);
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, static_cast<double>(clock.ticks - start));
    EXPECT_DOUBLE_EQ(referee->bestTime, 1250.0);
    // A finished race stays finished.
    clock.advanceMilliseconds(5000);
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, 1250.0);
}

TEST_F(MyCollisionTest, OnlyAStrictlyShorterTimeWins) {
    const struct {
        double best;
        std::uint32_t raceTime;
        GameState expected;
        double bestAfter;
    } cases[] = {
        {4000.0, 3999, GameState::Won, 3999.0},
        {4000.0, 4000, GameState::Lost, 4000.0},
        {4000.0, 4001, GameState::Lost, 4000.0},
        {0.0, 10, GameState::Lost, 0.0},  // an unreadable track file: every race is lost
    };
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << ", race " << c.raceTime);
        startRace(c.best);
        referee->checkRace();
        clock.advanceMilliseconds(c.raceTime);
        referee->checkRace();
        EXPECT_EQ(referee->state, c.expected);
        EXPECT_DOUBLE_EQ(referee->bestTime, c.bestAfter);
    }
}

TEST_F(MyCollisionTest, ARaceWithoutRingsNeverEnds) {
    putMarble({0, 0, 0});
    startRace(1e9);
    for (int i = 0; i < 10; ++i) {
        clock.advanceMilliseconds(1000);
        referee->checkRace();
    }
    EXPECT_EQ(referee->state, GameState::Playing);
    EXPECT_EQ(referee->ringCountText(), "0/0");
}

TEST_F(MyCollisionTest, OnlyAPlayingRaceEnds) {
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    for (GameState state : {GameState::Start, GameState::Won, GameState::Lost}) {
        referee->state = state;
        referee->collectedRings.clear();
        referee->bestTime = 1e9;
        referee->checkRace();
        EXPECT_TRUE(referee->isCollected(0)) << "pickups run in every state";
        referee->checkRace();
        EXPECT_EQ(referee->state, state);
        EXPECT_DOUBLE_EQ(referee->bestTime, 1e9);
    }
}

TEST_F(MyCollisionTest, ARaceAcrossTheTickCounterWrapIsTimedModulo2To32) {
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    clock.ticks = 4294967296u - 300u;
    startRace(5000.0);
    referee->checkRace();
    clock.advanceMilliseconds(1000);  // wraps to 700
    ASSERT_EQ(clock.ticks, 700u);
    EXPECT_EQ(referee->elapsedTimeText(), "00:01:00");
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, 1000.0);
}

TEST_F(MyCollisionTest, FormatsTimesAsMinutesSecondsAndHundredths) {
    const struct {
        double milliseconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00"},     {9.0, "00:00:00"},       {10.0, "00:00:01"},    {1370.0, "00:01:37"},
        {59999.0, "00:59:99"}, {60000.0, "01:00:00"},   {255555.0, "04:15:55"}, {3599999.0, "59:59:99"},
        {3600000.0, "00:00:00"}, {10000000.0, "46:40:00"}, {1370.9, "00:01:37"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MyCollision::formatTime(c.milliseconds), c.text) << c.milliseconds << " ms";
        EXPECT_EQ(referee->bestTimeText(c.milliseconds), c.text) << c.milliseconds << " ms";
    }
}

TEST_F(MyCollisionTest, ElapsedTimeIsShownOnlyWhilePlaying) {
    startRace(1e9);
    clock.advanceMilliseconds(1370);
    EXPECT_EQ(referee->elapsedTimeText(), "00:01:37");
    for (GameState state : {GameState::Start, GameState::Won, GameState::Lost}) {
        referee->state = state;
        EXPECT_EQ(referee->elapsedTimeText(), "") << static_cast<int>(state);
    }
}

TEST_F(MyCollisionTest, RingCountShowsCollectedOverTotal) {
    addRing({0, 0, 0});
    addRing({0, 0, 0.5f});
    addRing({20, 0, 0});
    putMarble({0, 0, 0});
    startRace(1e9);
    EXPECT_EQ(referee->ringCountText(), "0/3");
    referee->checkRace();
    EXPECT_EQ(referee->ringCountText(), "2/3");
}

// The screens draw a half-transparent picture over what is already there: the
// start screen clears colour first, win and lose keep the old colour. All three
// clear depth, so a depth buffer full of 0 never hides them.
TEST_F(MyCollisionTest, ScreensClearColourOnlyOnTheStartScreenAndAlwaysDepth) {
    MyCollision screens(&marble);  // its pictures are replaced below
    const unsigned char halfBlue[4] = {0, 0, 255, 128};
    for (Texture* texture :
         {screens.startScreenTexture.get(), screens.winScreenTexture.get(), screens.loseScreenTexture.get()}) {
        ASSERT_NE(texture, nullptr);
        glBindTexture(GL_TEXTURE_2D, texture->handle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, halfBlue);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const struct {
        void (MyCollision::*draw)();
        bool keepsRed;
    } cases[] = {
        {&MyCollision::drawStartScreen, false},
        {&MyCollision::drawWinScreen, true},
        {&MyCollision::drawLoseScreen, true},
    };
    for (const auto& screen : cases) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1680, 1050);
        glClearColor(1, 0, 0, 1);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        (screens.*screen.draw)();
        glFinish();
        unsigned char pixel[4] = {};
        glReadPixels(840, 525, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_NEAR(pixel[2], 128, 2) << "the picture is drawn";
        if (screen.keepsRed) {
            EXPECT_NEAR(pixel[0], 127, 2) << "colour is not cleared";
        } else {
            EXPECT_EQ(pixel[0], 0) << "colour is cleared";
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace
}  // namespace pelk
