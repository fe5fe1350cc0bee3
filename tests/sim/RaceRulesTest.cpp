// The race's rules without any drawing: ring pickup, the race's end, the best time and
// the race display's texts. No GL: the rings have no program, so they are placements only.
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "track/DrawnCourse.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pelk {
namespace {

// The position lands in the matrix's fourth column; rings and marble are both placed this way, so
// test distances run between their origins.
glm::mat4 placedAt(const glm::vec3& position) { return glm::translate(glm::mat4(1.0f), position); }

class RaceRulesTest : public testing::Test {
protected:
    void SetUp() override {
        referee = std::make_unique<RaceRules>(&marble, &course);
    }

    void TearDown() override {
        referee.reset();
    }

    void addRing(const glm::vec3& position) {
        course.rings.push_back(std::make_unique<scene::Ring>(placedAt(position), nullptr));
    }
    void putMarble(const glm::vec3& position) { marble.modelMatrix = placedAt(position); }
    void startRace(double best) {
        referee->state = GameState::Playing;
        referee->collectedRings.clear();
        referee->raceStartStep = referee->steps;
        referee->bestTime = best;
    }
    // The world takes sub-steps of 1/60 s: the race clock's only source.
    void step(std::uint32_t subSteps = 1) { referee->stepped(subSteps); }
    MarbleStandIn marble;
    DrawnCourse course;  // the course's rings
    std::unique_ptr<RaceRules> referee;
};

TEST_F(RaceRulesTest, StartsInStartStateWithTheCoursesRingList) {
    EXPECT_EQ(referee->state, GameState::Start);
    EXPECT_TRUE(referee->collectedRings.empty());
    EXPECT_EQ(referee->course, &course);
    EXPECT_EQ(referee->marble, &marble);
}

TEST_F(RaceRulesTest, CollectsARingWithinOneUnitOfTheMarble) {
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
        course.rings.clear();
    }
}

// The collected list holds ring indices in pickup order: 0 and 2 fall in one update and go in by
// index, then 1 follows when the marble reaches it. Rings already taken stay taken after the
// marble leaves.
TEST_F(RaceRulesTest, CollectsSeveralRingsOfOneUpdateInIndexOrderAndEachOnce) {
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
    // An index past the last ring simply counts as not collected.
    EXPECT_FALSE(referee->isCollected(3));
    EXPECT_EQ(referee->state, GameState::Playing);
}

// Each check reads the clock at the start of the sub-step the world last took; the end is
// the check one sub-step after the last ring's, however many checks come between.
TEST_F(RaceRulesTest, RaceEndsOnTheSubStepAfterTheLastRingAndTimesThatSubStep) {
    addRing({0, 0, 0});
    addRing({5, 0, 0});
    putMarble({0, 0, 0});
    startRace(60000.0);
    step();
    referee->checkRace();
    EXPECT_TRUE(referee->isCollected(0));
    step(60);
    putMarble({5, 0, 0});
    referee->checkRace();
    EXPECT_EQ(referee->collectedRings.size(), 2u);
    EXPECT_DOUBLE_EQ(referee->raceMilliseconds(), 1000.0) << "the ring's sub-step began 60 sub-steps in";
    EXPECT_EQ(referee->state, GameState::Playing) << "the last pickup does not end the race by itself";
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Playing) << "a check without a sub-step since is the same moment";
    step(15);
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, 1250.0);
    EXPECT_DOUBLE_EQ(referee->resultTime, 1250.0);
    // A finished race stays finished.
    step(300);
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, 1250.0);
}

TEST_F(RaceRulesTest, SubStepsReadAsTheWholeMillisecondsATickCounterWouldShow) {
    const struct {
        std::uint32_t subSteps;
        double milliseconds;
    } cases[] = {{0, 0.0}, {1, 16.0}, {2, 33.0}, {3, 50.0}, {60, 1000.0}, {1416, 23600.0}, {4294967295u, 71582788250.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RaceRules::subStepMilliseconds(c.subSteps), c.milliseconds) << c.subSteps;
}

TEST_F(RaceRulesTest, OnlyAStrictlyShorterTimeWins) {
    const struct {
        double best;
        std::uint32_t subSteps;
        GameState expected;
        double bestAfter;
    } cases[] = {
        {4000.0, 239, GameState::Won, 3983.0},
        {4000.0, 240, GameState::Lost, 4000.0},
        {4000.0, 241, GameState::Lost, 4000.0},
        {4001.0, 240, GameState::Won, 4000.0},
        {0.0, 1, GameState::Lost, 0.0},  // an unreadable track file: every race is lost
    };
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "best " << c.best << ", race " << c.subSteps << " sub-steps");
        startRace(c.best);
        step();
        referee->checkRace();
        step(c.subSteps);  // the sub-step the end is read in begins this many after the start
        referee->checkRace();
        EXPECT_EQ(referee->state, c.expected);
        EXPECT_DOUBLE_EQ(referee->bestTime, c.bestAfter);
    }
}

TEST_F(RaceRulesTest, ARaceWithoutRingsNeverEnds) {
    putMarble({0, 0, 0});
    startRace(1e9);
    for (int i = 0; i < 10; ++i) {
        step(60);
        referee->checkRace();
    }
    EXPECT_EQ(referee->state, GameState::Playing);
    EXPECT_EQ(referee->ringCountText(), "0/0");
}

TEST_F(RaceRulesTest, OffARaceNoRingIsTakenAndNothingEnds) {
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    for (GameState state : {GameState::Start, GameState::Won, GameState::Lost}) {
        SCOPED_TRACE(static_cast<int>(state));
        referee->state = state;
        referee->collectedRings.clear();
        referee->bestTime = 1e9;
        referee->checkRace();
        EXPECT_FALSE(referee->isCollected(0)) << "the marble rolls on the screens, but takes no ring";
        GameEvents events;
        referee->takeEvents(events);
        EXPECT_TRUE(events.empty());
        // Even with every ring somehow taken, only a race ends.
        referee->collectedRings = {0};
        referee->checkRace();
        referee->takeEvents(events);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(referee->state, state);
        EXPECT_DOUBLE_EQ(referee->bestTime, 1e9);
    }
}

TEST_F(RaceRulesTest, ARaceAcrossTheTickCounterWrapIsTimedModulo2To32) {
    addRing({0, 0, 0});
    putMarble({0, 0, 0});
    referee->steps = 4294967296u - 20u;
    startRace(5000.0);
    step();
    referee->checkRace();
    step(60);  // wraps to 41
    ASSERT_EQ(referee->steps, 41u);
    EXPECT_EQ(referee->elapsedTimeText(), "00:01:00");
    referee->checkRace();
    EXPECT_EQ(referee->state, GameState::Won);
    EXPECT_DOUBLE_EQ(referee->bestTime, 1000.0);
}

// Fractions are cut off, not rounded: 59999 ms shows 99 hundredths. Minutes wrap at 60, so
// 10000000 ms, which is 166 minutes 40 seconds, shows as 46:40:00.
TEST_F(RaceRulesTest, FormatsTimesAsMinutesSecondsAndHundredths) {
    const struct {
        double milliseconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00"},     {9.0, "00:00:00"},       {10.0, "00:00:01"},    {1370.0, "00:01:37"},
        {59999.0, "00:59:99"}, {60000.0, "01:00:00"},   {255555.0, "04:15:55"}, {3599999.0, "59:59:99"},
        {3600000.0, "00:00:00"}, {10000000.0, "46:40:00"}, {1370.9, "00:01:37"},
        // A negative best time from a hand-edited file: no garbled "-8:-44:-4".
        {-1.0, "00:00:00"},    {-1370.0, "00:00:00"},   {-1e30, "00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaceRules::formatTime(c.milliseconds), c.text) << c.milliseconds << " ms";
        EXPECT_EQ(referee->bestTimeText(c.milliseconds), c.text) << c.milliseconds << " ms";
    }
}

TEST_F(RaceRulesTest, ElapsedTimeIsShownOnlyWhilePlaying) {
    startRace(1e9);
    EXPECT_EQ(referee->elapsedTimeText(), "00:00:00");
    step(83);  // the last sub-step began 82 in: 1366 ms
    EXPECT_EQ(referee->elapsedTimeText(), "00:01:36");
    for (GameState state : {GameState::Start, GameState::Won, GameState::Lost}) {
        referee->state = state;
        EXPECT_EQ(referee->elapsedTimeText(), "") << static_cast<int>(state);
    }
}

TEST_F(RaceRulesTest, RingCountShowsCollectedOverTotal) {
    addRing({0, 0, 0});
    addRing({0, 0, 0.5f});
    addRing({20, 0, 0});
    putMarble({0, 0, 0});
    startRace(1e9);
    // The marble already lies on ring 0, yet the count stays 0 until checkRace records the pickup.
    EXPECT_EQ(referee->ringCountText(), "0/3");
    referee->checkRace();
    EXPECT_EQ(referee->ringCountText(), "2/3");
}

// The screens draw a half-transparent picture over what is already there: the
// start screen clears colour first, win and lose keep the old colour. All three
// clear depth, so a depth buffer full of 0 never hides them.
}  // namespace
}  // namespace pelk
