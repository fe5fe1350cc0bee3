// The gamepad as actions, without the controller: which actions a stick and the buttons
// hold, how far the right stick turns the view, and the keyboard and gamepad read as one.
#include "game/input/CombinedActions.h"
#include "game/input/GamepadActions.h"
#include "tests/support/ScriptedGamepad.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace pelk {
namespace {

class GamepadActionsTest : public testing::Test {
protected:
    void SetUp() override {
        pad.plugIn();
    }

    ActionState pollAfter(std::uint32_t milliseconds) {
        actions.elapse(milliseconds / 1000.0);
        ActionState state;
        actions.poll(state);
        return state;
    }
    void expectHeldExactly(const ActionState& state, std::initializer_list<Action> expected) {
        ActionState wanted;
        for (Action action : expected) wanted.set(action);
        EXPECT_EQ(state.held, wanted.held);
    }

    test::ScriptedGamepad pad;
    GamepadActions actions{&pad};
};

TEST_F(GamepadActionsTest, TheLeftStickHoldsOneOrTwoDirectionsPastTheDeadZone) {
    using A = Action;
    const struct {
        float x, y;
        std::initializer_list<Action> held;
    } cases[] = {
        {0.0f, 0.0f, {}},
        {0.2f, -0.1f, {}},  // inside the dead zone
        {0.0f, -0.26f, {A::SteerForward, A::FlyForward}},
        {0.0f, 1.0f, {A::SteerBack, A::FlyBack}},
        {-1.0f, 0.0f, {A::SteerLeft, A::FlyLeft}},
        {1.0f, 0.0f, {A::SteerRight, A::FlyRight}},
        {0.35f, -0.94f, {A::SteerForward, A::FlyForward}},  // 20 degrees off forward: forward alone
        {0.5f, -0.87f, {A::SteerForward, A::FlyForward, A::SteerRight, A::FlyRight}},  // 30 degrees: both
        {-0.7f, 0.7f, {A::SteerBack, A::FlyBack, A::SteerLeft, A::FlyLeft}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick at (" << c.x << ", " << c.y << ")");
        pad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = c.x;
        pad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = c.y;
        const ActionState state = pollAfter(17);
        expectHeldExactly(state, c.held);
        EXPECT_EQ(state.lookX, 0.0);
        EXPECT_EQ(state.lookY, 0.0);
    }
}

TEST_F(GamepadActionsTest, EachButtonHoldsItsAction) {
    const struct {
        int button;
        Action action;
    } cases[] = {
        {GLFW_GAMEPAD_BUTTON_A, Action::StartRace},
        {GLFW_GAMEPAD_BUTTON_START, Action::StartRace},
        {GLFW_GAMEPAD_BUTTON_B, Action::QuickRestart},
        {GLFW_GAMEPAD_BUTTON_Y, Action::ToggleEditor},
        {GLFW_GAMEPAD_BUTTON_X, Action::ToggleGhost},
        {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, Action::FlyUp},
        {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, Action::FlyDown},
        {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, Action::PreviousCourse},
        {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, Action::NextCourse},
        {GLFW_GAMEPAD_BUTTON_BACK, Action::TogglePause},
        {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, Action::Respawn},
        {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, Action::ToggleFollowCamera},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        pad.plugIn();
        pad.pad.buttons[c.button] = true;
        expectHeldExactly(pollAfter(17), {c.action});
    }
    // The guide button, the left stick's click and the pad's up arrow hold nothing.
    pad.plugIn();
    for (int button : {GLFW_GAMEPAD_BUTTON_GUIDE, GLFW_GAMEPAD_BUTTON_LEFT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP}) {
        pad.pad.buttons[button] = true;
    }
    expectHeldExactly(pollAfter(17), {});
}

// The turn is a rate: mouse pixels per second at full deflection, times the time since
// the last poll, rising from nothing at the dead zone's edge.
TEST_F(GamepadActionsTest, TheRightStickTurnsAtARateScaledByTheTimeSinceTheLastPoll) {
    const double full = GamepadActions::lookPixelsPerSecond;
    const struct {
        float x, y;
        std::uint32_t milliseconds;
        double lookX, lookY;
    } cases[] = {
        {1.0f, 0.0f, 50, -0.05 * full, 0.0},   // right turns right, as the cursor moved right
        {0.0f, -1.0f, 50, 0.0, 0.05 * full},   // up looks up
        {-1.0f, 0.0f, 20, 0.02 * full, 0.0},
        {0.625f, 0.0f, 50, -0.025 * full, 0.0},  // half way from the dead zone's edge: half the rate
        {0.2f, 0.1f, 50, 0.0, 0.0},            // inside the dead zone
        {1.0f, 0.0f, 5000, -0.1 * full, 0.0},  // a stall turns no further than a tenth of a second
    };
    pollAfter(0);  // the first poll has no time behind it
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick at (" << c.x << ", " << c.y << ") for " << c.milliseconds << " ms");
        pad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = c.x;
        pad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = c.y;
        const ActionState state = pollAfter(c.milliseconds);
        EXPECT_NEAR(state.lookX, c.lookX, 1e-6 * full);
        EXPECT_NEAR(state.lookY, c.lookY, 1e-6 * full);
        EXPECT_TRUE(state.held.none());
    }
}

TEST_F(GamepadActionsTest, UnpluggedNothingIsHeldAndAPadPluggedInLaterDoesNotJump) {
    pad.pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;
    pad.pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
    pad.pad.buttons[GLFW_GAMEPAD_BUTTON_B] = true;
    pollAfter(0);
    ASSERT_TRUE(pollAfter(17).isHeld(Action::SteerForward));

    pad.connected = false;
    const ActionState unplugged = pollAfter(17);
    EXPECT_TRUE(unplugged.held.none());
    EXPECT_EQ(unplugged.lookX, 0.0);
    EXPECT_EQ(unplugged.lookY, 0.0);

    pad.connected = true;  // held as it was pulled out
    const ActionState back = pollAfter(50);
    EXPECT_TRUE(back.isHeld(Action::QuickRestart));
    EXPECT_EQ(back.lookX, 0.0) << "no turn for the time it was away";
    EXPECT_NEAR(pollAfter(50).lookX, -0.05 * GamepadActions::lookPixelsPerSecond, 1e-6);

    GamepadActions noReader(nullptr);
    ActionState none;
    none.set(Action::StartRace);
    noReader.poll(none);
    EXPECT_TRUE(none.held.none()) << "the state is replaced, not added to";
}

// A source that hands out a fixed state and counts its polls.
class FixedSource : public ActionSource {
public:
    void poll(ActionState& state) override {
        state = given;
        ++polls;
    }
    ActionState given;
    int polls = 0;
};

TEST(CombinedActionsTest, EitherSourceHoldsAnActionAndBothTurnTheView) {
    FixedSource keyboard;
    FixedSource gamepad;
    keyboard.given.set(Action::SteerForward);
    keyboard.given.set(Action::ToggleStats);
    keyboard.given.lookX = 12.0;
    keyboard.given.lookY = -3.0;
    gamepad.given.set(Action::SteerForward);
    gamepad.given.set(Action::QuickRestart);
    gamepad.given.lookX = -2.5;
    gamepad.given.lookY = 7.0;
    CombinedActions both(&keyboard, &gamepad);

    ActionState state;
    state.set(Action::ResetBestTime);
    both.poll(state);
    ActionState expected;
    expected.set(Action::SteerForward);
    expected.set(Action::ToggleStats);
    expected.set(Action::QuickRestart);
    EXPECT_EQ(state.held, expected.held);
    EXPECT_DOUBLE_EQ(state.lookX, 9.5);
    EXPECT_DOUBLE_EQ(state.lookY, 4.0);

    // Both are read every time, even when the first already holds everything the second does.
    gamepad.given = keyboard.given;
    both.poll(state);
    EXPECT_EQ(keyboard.polls, 2);
    EXPECT_EQ(gamepad.polls, 2);
    EXPECT_DOUBLE_EQ(state.lookX, 24.0);
}

}  // namespace
}  // namespace pelk
