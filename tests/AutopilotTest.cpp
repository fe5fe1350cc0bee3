// The shipped course can be won: a driver that sees only what a player sees
// (the marble's position and motion, the next ring) races it with W, A, S and D
// through the real controller, the real physics and the real referee.
#include "app/Globals.h"
#include "effects/MyCollision.h"
#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "tests/support/GameFixture.h"
#include "track/Ring.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <limits>
#include <sstream>
#include <vector>

namespace pelk {
namespace {

constexpr int frameLimit = 60 * 180;  // three simulated minutes
constexpr float groundContactY = -4.75f + 0.05f;
constexpr int stallFrames = 60 * 5;  // this long below stallSpeed: the race cannot go on
constexpr float stallSpeed = 0.05f;

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Which of W, S, A, D to hold this frame.
struct Steering {
    bool forward = false, brake = false, left = false, right = false;
};

// Turn the velocity toward the next ring; brake when too fast for the turn still to make.
Steering chooseKeys(const glm::vec3& position, const glm::vec3& velocity, const glm::vec3& ring) {
    Steering keys;
    const glm::vec2 toRing(ring.x - position.x, ring.z - position.z);
    const glm::vec2 heading(velocity.x, velocity.z);
    const float speed = glm::length(heading);
    const float distance = glm::length(toRing);
    if (speed < 1e-3f || distance < 1e-3f) {
        keys.forward = true;
        return keys;
    }
    const glm::vec2 h = heading / speed;
    const glm::vec2 t = toRing / distance;
    // Signed turn from the motion to the ring; positive is to the left, where A pushes
    // (for motion along +x, left is -z when +y is up).
    const float turn = std::atan2(h.y * t.x - h.x * t.y, glm::dot(h, t));
    if (turn > 0.05f) keys.left = true;
    if (turn < -0.05f) keys.right = true;
    const float wantedSpeed = std::abs(turn) > 0.6f ? 4.0f : 9.0f;
    if (speed > wantedSpeed) keys.brake = true;
    else if (std::abs(turn) < 0.3f) keys.forward = true;
    return keys;
}

class AutopilotTest : public test::GameFixture {
protected:
    std::optional<std::string> courseText() const override { return std::nullopt; }

    // One frame as the game runs it, at a steady 60 Hz on both clocks.
    void frame() {
        ++frames;
        clock.time = startSeconds + frames / 60.0;
        clock.ticks = startTicks + static_cast<std::uint32_t>(frames * 1000 / 60);
        controls->update();
        physics->dynamicsWorld->stepSimulation(1.0f / 60.0f, 10, 1.0f / 60.0f);
        marble.modelMatrix = physics->getMarbleModelMatrix();
        referee->checkRace();
    }

    double startSeconds = 0.0;
    std::uint32_t startTicks = 0;
    long long frames = 0;
};

TEST_F(AutopilotTest, TheShippedCourseCanBeWon) {
    ASSERT_FALSE(ringList.empty()) << "the shipped course has no rings";
    startSeconds = clock.time;
    startTicks = clock.ticks;
    const double recordToBeat = controls->bestTime;

    input.held = {GLFW_KEY_ENTER};
    frame();
    input.held.clear();
    ASSERT_EQ(referee->state, GameState::Playing);
    const std::uint32_t raceStart = clock.ticks;

    const std::size_t ringCount = ringList.size();
    std::vector<float> closest(ringCount, std::numeric_limits<float>::max());
    std::vector<long long> collectedAt(ringCount, -1);
    std::deque<std::string> recent;  // the last few seconds, for the failure report
    std::ostringstream events;
    float topSpeed = 0.0f;
    bool grounded = false;
    int slowFrames = 0;

    while (referee->state == GameState::Playing && frames < frameLimit) {
        const glm::vec3 position(marble.modelMatrix[3]);
        const glm::vec3 velocity = toGlm(physics->marbleBody->getLinearVelocity());
        const std::size_t taken = referee->collectedRings.size();
        std::size_t next = 0;
        while (next < ringCount && referee->isCollected(static_cast<int>(next))) ++next;
        input.held.clear();
        if (next < ringCount) {
            const Steering keys = chooseKeys(position, velocity, glm::vec3(ringList[next]->modelMatrix[3]));
            if (keys.forward) input.held.insert(GLFW_KEY_W);
            if (keys.brake) input.held.insert(GLFW_KEY_S);
            if (keys.left) input.held.insert(GLFW_KEY_A);
            if (keys.right) input.held.insert(GLFW_KEY_D);
        }
        frame();

        const glm::vec3 now(marble.modelMatrix[3]);
        const glm::vec3 v = toGlm(physics->marbleBody->getLinearVelocity());
        topSpeed = std::max(topSpeed, glm::length(v));
        for (std::size_t i = 0; i < ringCount; ++i) {
            closest[i] = std::min(closest[i], glm::distance(now, glm::vec3(ringList[i]->modelMatrix[3])));
            if (collectedAt[i] < 0 && referee->isCollected(static_cast<int>(i))) collectedAt[i] = frames;
        }
        std::ostringstream line;
        line << "frame " << frames << " pos (" << now.x << ", " << now.y << ", " << now.z << ") vel (" << v.x << ", "
             << v.y << ", " << v.z << ") rings " << referee->collectedRings.size() << "\n";
        if (referee->collectedRings.size() != taken) events << line.str();
        if (frames % 15 == 0) {
            recent.push_back(line.str());
            if (recent.size() > 24) recent.pop_front();
        }
        if (now.y < groundContactY) {
            grounded = true;
            events << "reached the ground: " << line.str();
            break;
        }
        slowFrames = glm::length(v) < stallSpeed ? slowFrames + 1 : 0;
        if (slowFrames >= stallFrames) {
            events << "stalled for " << stallFrames / 60 << " s: " << line.str();
            break;
        }
    }
    std::string log = events.str() + "last frames:\n";
    for (const std::string& line : recent) log += line;

    std::ostringstream report;
    report << "frames " << frames << ", top speed " << topSpeed << "\n";
    for (std::size_t i = 0; i < ringCount; ++i) {
        const glm::vec3 r(ringList[i]->modelMatrix[3]);
        report << "ring " << i << " at (" << r.x << ", " << r.y << ", " << r.z << "): closest " << closest[i]
               << (collectedAt[i] >= 0 ? ", collected in frame " + std::to_string(collectedAt[i]) : ", missed") << "\n";
    }
    std::printf("%s", report.str().c_str());

    EXPECT_FALSE(grounded) << "the marble reached the ground plane\n" << log;
    ASSERT_EQ(referee->state, GameState::Won) << log;
    std::vector<int> inOrder(ringCount);
    for (std::size_t i = 0; i < ringCount; ++i) inOrder[i] = static_cast<int>(i);
    EXPECT_EQ(referee->collectedRings, inOrder) << "rings are taken in course order";
    const std::uint32_t raceTime = clock.ticks - raceStart;
    EXPECT_DOUBLE_EQ(referee->bestTime, static_cast<double>(raceTime));
    EXPECT_LT(static_cast<double>(raceTime), recordToBeat);
    std::printf("autopilot race time %s (%u ms simulated, %lld frames)\n", MyCollision::formatTime(raceTime).c_str(),
                raceTime, frames);
}

}  // namespace
}  // namespace pelk
