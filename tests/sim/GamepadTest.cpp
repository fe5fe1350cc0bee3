// Playing with a gamepad through the real controller: the same pushes as the keys, the
// right stick as the mouse, one action per press, and nothing left held when the pad goes.
#include "game/Controls.h"

#include "game/input/GamepadActions.h"
#include "physics/PhysicsWorld.h"
#include "tests/sim/ControllerFixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>

namespace pelk {
namespace {

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Tests set the keyboard, mouse and pad state by hand, run update(), then read the outcome from
// the marble's body, the referee or the camera. Sticks and buttons keep their values between
// updates, so a test has to centre or release whatever the next step must not see.
class GamepadTest : public test::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the set-up would carry on with a half-built fixture.
        if (HasFatalFailure()) return;
        gamepad.plugIn();
    }
    void leftStick(float x, float y) {
        gamepad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = x;
        gamepad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = y;
    }
    void rightStick(float x, float y) {
        gamepad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = x;
        gamepad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = y;
    }
    // Gives back a reference, so assigning true presses the button and it stays down until false
    // is assigned. The index goes straight into the array, so a caller must keep "no button"
    // values out.
    bool& button(int which) { return gamepad.pad.buttons[which]; }

    struct Push {
        glm::vec3 force, torque;
    };
    // The force and torque one update adds to a marble rolling askew (read from the body
    // afterwards: a restart puts a new one in its place).
    Push pushOfOneUpdate() {
        // Emptying the totals first leaves this update's push alone in them, and the same starting
        // velocity each time lets two pushes be compared.
        physics->marbleBody->clearForces();
        physics->marbleBody->setLinearVelocity(btVector3(2.0f, 0.5f, 1.0f));
        update();
        return {toGlm(physics->marbleBody->getTotalForce()), toGlm(physics->marbleBody->getTotalTorque())};
    }
};

void expectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(GamepadTest, TheLeftStickPushesTheMarbleExactlyAsTheKeysDo) {
    // Negative y is forward. The last stick position is short of full deflection (length about
    // 0.78) and about 40 degrees off straight back, yet must push as hard as S and A together: the
    // stick picks directions, not strength.
    const struct {
        std::set<int> keys;
        float x, y;
    } cases[] = {
        {{GLFW_KEY_W}, 0.0f, -1.0f},
        {{GLFW_KEY_S}, 0.0f, 1.0f},
        {{GLFW_KEY_A}, -1.0f, 0.0f},
        {{GLFW_KEY_D}, 1.0f, 0.0f},
        {{GLFW_KEY_W, GLFW_KEY_D}, 0.7f, -0.7f},
        {{GLFW_KEY_S, GLFW_KEY_A}, -0.5f, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick at (" << c.x << ", " << c.y << ")");
        input.held = c.keys;
        // The stick still holds the previous case's position, which would otherwise mix into the
        // push by keys.
        leftStick(0.0f, 0.0f);
        const Push byKeys = pushOfOneUpdate();
        // Two missing pushes would also compare equal, so the reference must first be shown to be
        // a real one.
        ASSERT_GT(glm::length(byKeys.force), 0.04f) << "the keys push";

        input.held.clear();
        leftStick(c.x, c.y);
        const Push byStick = pushOfOneUpdate();
        expectVecNear(byStick.force, byKeys.force, 1e-7f);
        expectVecNear(byStick.torque, byKeys.torque, 1e-6f);

        // Keys and stick together hold the same actions: one push, not two.
        input.held = c.keys;
        // The stick has not moved since the push before, so putting the keys back is enough to
        // have both held.
        const Push byBoth = pushOfOneUpdate();
        expectVecNear(byBoth.force, byKeys.force, 1e-7f);
    }
}

TEST_F(GamepadTest, AStickInsideTheDeadZonePushesNothingAndTurnsNothing) {
    update();  // the turn's clock starts
    // Both sticks are about 0.22 from the centre, though neither axis is at rest; the dead zone
    // ends at 0.25.
    leftStick(0.2f, -0.1f);
    rightStick(-0.1f, 0.2f);
    const float yaw = controls->camera().horizontalAngle;
    const float pitch = controls->camera().verticalAngle;
    const Push push = pushOfOneUpdate();
    // Exact zeros are fair here: the totals were cleared, and the controller must add nothing even
    // though the marble is rolling.
    EXPECT_EQ(push.force, glm::vec3(0.0f));
    EXPECT_EQ(push.torque, glm::vec3(0.0f));
    EXPECT_EQ(controls->camera().horizontalAngle, yaw);
    EXPECT_EQ(controls->camera().verticalAngle, pitch);
}

// Full deflection for a tenth of a second turns as far as the cursor moved 200 pixels.
TEST_F(GamepadTest, TheRightStickTurnsTheChaseCameraAsTheMouseDoes) {
    // The first poll has no time behind it, so this one starts the clock and the next counts its
    // full 100 ms.
    update();
    const double pixels = GamepadActions::lookPixelsPerSecond * 0.1;
    const float start = controls->camera().horizontalAngle;
    rightStick(1.0f, 0.0f);
    update(100);
    // Turning right lowers the yaw, hence start minus now. At the default mouse speed 200 pixels
    // come to 0.2 radians.
    const float byStick = start - controls->camera().horizontalAngle;
    EXPECT_NEAR(byStick, controls->camera().mouseSpeed * pixels, 1e-5f) << "right turns right";
    const glm::vec3 offset = controls->camera().eye - controls->camera().center;
    EXPECT_NEAR(offset.x, 6.0f * std::sin(controls->camera().horizontalAngle), 1e-4f) << "the chase camera swung round";
    EXPECT_NEAR(offset.z, 6.0f * std::cos(controls->camera().horizontalAngle), 1e-4f);

    // Centred so that the second turn comes from the mouse alone.
    rightStick(0.0f, 0.0f);
    input.cursorX = 840.0 + pixels;
    update(100);
    EXPECT_NEAR(start - controls->camera().horizontalAngle, 2.0f * byStick, 1e-5f) << "the mouse turned as far again";

    rightStick(0.0f, -1.0f);
    update(100);
    // Pitch moves at two thirds of the yaw's speed, about 0.133 radians for 200 pixels. The angle
    // itself is compared, not a difference, so the pitch must still be 0 before this turn.
    EXPECT_NEAR(controls->camera().verticalAngle, controls->camera().mouseSpeed / 1.5f * pixels, 1e-5f) << "up looks up";
}

TEST_F(GamepadTest, AHeldForHalfASecondStartsOneRaceAndStartAnother) {
    ASSERT_EQ(referee->state, GameState::Start);
    button(GLFW_GAMEPAD_BUTTON_A) = true;
    update(10);
    EXPECT_EQ(referee->state, GameState::Playing);
    const std::uint32_t started = referee->steps;
    EXPECT_EQ(referee->raceStartStep, started);
    for (int i = 0; i < 50; ++i) update(10);
    EXPECT_EQ(referee->raceStartStep, started) << "still the one race";

    button(GLFW_GAMEPAD_BUTTON_A) = false;
    // A and Start hold the same action. Without an update in which neither is down, the change of
    // button would look like one long press and start nothing.
    update(10);
    button(GLFW_GAMEPAD_BUTTON_START) = true;
    update(10);
    EXPECT_EQ(referee->raceStartStep, referee->steps) << "a new press starts again";
}

TEST_F(GamepadTest, BHeldRestartsInEveryUpdateAsNDoes) {
    referee->bestTime = 1.0;
    button(GLFW_GAMEPAD_BUTTON_B) = true;
    for (int i = 0; i < 3; ++i) {
        // A ring is planted before each update, so finding the set empty proves that this very
        // update restarted the race.
        referee->collectedRings = {1};
        update();
        EXPECT_EQ(referee->state, GameState::Playing);
        EXPECT_TRUE(referee->collectedRings.empty());
        EXPECT_EQ(referee->raceStartStep, referee->steps);
    }
    EXPECT_DOUBLE_EQ(referee->bestTime, 1.0) << "the best time is not copied, as with N";
}

TEST_F(GamepadTest, UnpluggingMidRaceLeavesNothingHeld) {
    update();
    leftStick(0.0f, -1.0f);
    rightStick(1.0f, 0.0f);
    button(GLFW_GAMEPAD_BUTTON_B) = true;
    ASSERT_GT(glm::length(pushOfOneUpdate().force), 0.04f);
    ASSERT_EQ(referee->raceStartStep, referee->steps);

    // The axes and B stay as they were, so the checks below show that a disconnected pad's
    // readings are dropped, not that they happen to be zero.
    gamepad.connected = false;
    const std::uint32_t lastStart = referee->steps;
    const float yaw = controls->camera().horizontalAngle;
    const Push push = pushOfOneUpdate();
    EXPECT_EQ(push.force, glm::vec3(0.0f)) << "no steering";
    EXPECT_EQ(referee->raceStartStep, lastStart) << "no restart";
    EXPECT_EQ(controls->camera().horizontalAngle, yaw) << "no turn";
    // The keyboard plays on alone.
    input.held = {GLFW_KEY_W};
    EXPECT_GT(glm::length(pushOfOneUpdate().force), 0.04f);
}

TEST_F(GamepadTest, InTheEditorTheSticksFlyAndTheShouldersFlyUpAndDown) {
    button(GLFW_GAMEPAD_BUTTON_Y) = true;
    // Fifty updates is an even number: if Y toggled in each of them, edit mode would end up off
    // again.
    for (int i = 0; i < 50; ++i) update(10);
    ASSERT_TRUE(controls->editor().editMode) << "Y held for half a second toggles once";
    button(GLFW_GAMEPAD_BUTTON_Y) = false;
    // The editor opens framed on the selection: these fly from the race camera's own look.
    controls->camera().horizontalAngle = 3.14f;
    controls->camera().verticalAngle = 0.0f;

    // In the editor the camera looks along (sin, cos) of the yaw, while the chase camera sits on
    // that side of the marble and looks back. At 3.14 forward is nearly -z and right nearly +x.
    // The yaw here must match the one set above.
    const glm::vec3 direction(std::sin(3.14f), 0.0f, std::cos(3.14f));
    const glm::vec3 right(std::sin(3.14f - 1.57f), 0.0f, std::cos(3.14f - 1.57f));
    const struct {
        const char* what;
        float x, y;
        int button;  // -1: none
        glm::vec3 move;  // in half a second at 6 units a second
    } cases[] = {
        {"forward", 0.0f, -1.0f, -1, 3.0f * direction},
        {"back", 0.0f, 1.0f, -1, -3.0f * direction},
        {"left", -1.0f, 0.0f, -1, -3.0f * right},
        {"right", 1.0f, 0.0f, -1, 3.0f * right},
        {"up", 0.0f, 0.0f, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, {0.0f, 3.0f, 0.0f}},
        {"down", 0.0f, 0.0f, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, {0.0f, -3.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leftStick(c.x, c.y);
        if (c.button >= 0) button(c.button) = true;
        const glm::vec3 start = controls->camera().position;
        // Flight counts the whole 500 ms, unlike the right stick's turn, which stops at a tenth of
        // a second per poll.
        update(500);
        expectVecNear(controls->camera().position - start, c.move, 1e-4f);
        // Released so that the next case does not climb or sink as well.
        if (c.button >= 0) button(c.button) = false;
    }

    leftStick(0.0f, 0.0f);
    rightStick(-1.0f, -1.0f);
    const float yaw = controls->camera().horizontalAngle;
    const float pitch = controls->camera().verticalAngle;
    update(50);
    EXPECT_GT(controls->camera().horizontalAngle, yaw) << "left turns left";
    EXPECT_GT(controls->camera().verticalAngle, pitch) << "up looks up";
    // The look is a vector of length one built from both angles after the turn, so it fails if the
    // view lags behind them by an update.
    expectVecNear(controls->camera().center - controls->camera().eye,
                  glm::vec3(std::cos(controls->camera().verticalAngle) * std::sin(controls->camera().horizontalAngle),
                            std::sin(controls->camera().verticalAngle),
                            std::cos(controls->camera().verticalAngle) * std::cos(controls->camera().horizontalAngle)),
                  1e-5f);
}

}  // namespace
}  // namespace pelk
