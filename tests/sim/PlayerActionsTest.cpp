// The player's devices turned into actions, apart from the controller: which source is
// read after each replacement, and that giving nothing back brings the devices again.
#include "game/input/PlayerActions.h"
#include "tests/sim/EditorWorld.h"
#include "tests/support/ScriptedGamepad.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace pelk {
namespace {

// Holds the same actions every poll, as the autopilot would.
class FixedSource : public ActionSource {
public:
    void poll(ActionState& state) override { state.set(Action::SteerBack); }
};

std::bitset<actionCount> heldOf(std::initializer_list<Action> actions) {
    ActionState state;
    for (Action action : actions) state.set(action);
    return state.held;
}

// What the devices below press, of the actions told apart here (W and D fly the editor's
// camera too).
std::bitset<actionCount> watched(const ActionState& state) {
    return state.held & heldOf({Action::SteerForward, Action::SteerBack, Action::SteerRight, Action::StartRace,
                                Action::QuickRestart, Action::SelectNextPiece});
}

// The player's keys (W) and pad (A), and the replacements a test or the autopilot bring
// (D; B, and up on the d-pad, which selects the next piece in the editor).
struct Devices {
    Devices() {
        keys.held = {GLFW_KEY_W};
        otherKeys.held = {GLFW_KEY_D};
        pad.plugIn();
        pad.pad.buttons[GLFW_GAMEPAD_BUTTON_A] = true;
        otherPad.plugIn();
        otherPad.pad.buttons[GLFW_GAMEPAD_BUTTON_B] = true;
        otherPad.pad.buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP] = true;
    }
    test::EditorKeys keys, otherKeys;
    test::ScriptedGamepad pad, otherPad;
    FixedSource autopilot;
};

TEST(PlayerActionsTest, EachReplacementIsReadUntilNothingBringsTheDevicesBack) {
    struct Case {
        std::string name;
        std::function<void(PlayerActions&, Devices&)> replace;
        std::bitset<actionCount> held;
        bool editing = false;
    };
    const Case cases[] = {
        {"the keyboard and the pad at once", [](PlayerActions&, Devices&) {},
         heldOf({Action::SteerForward, Action::StartRace})},
        {"another source in their place", [](PlayerActions& a, Devices& d) { a.setSource(&d.autopilot); },
         heldOf({Action::SteerBack})},
        {"no source: the devices again",
         [](PlayerActions& a, Devices& d) {
             a.setSource(&d.autopilot);
             a.setSource(nullptr);
         },
         heldOf({Action::SteerForward, Action::StartRace})},
        {"other keys, the same pad", [](PlayerActions& a, Devices& d) { a.setInput(&d.otherKeys); },
         heldOf({Action::SteerRight, Action::StartRace})},
        {"other keys bring back the keyboard and pad over another source",
         [](PlayerActions& a, Devices& d) {
             a.setSource(&d.autopilot);
             a.setInput(&d.otherKeys);
         },
         heldOf({Action::SteerRight, Action::StartRace})},
        {"no keys: the device's again",
         [](PlayerActions& a, Devices& d) {
             a.setInput(&d.otherKeys);
             a.setInput(nullptr);
         },
         heldOf({Action::SteerForward, Action::StartRace})},
        {"another pad, the same keys", [](PlayerActions& a, Devices& d) { a.setGamepad(&d.otherPad); },
         heldOf({Action::SteerForward, Action::QuickRestart})},
        {"another pad in the editor, its layer too", [](PlayerActions& a, Devices& d) { a.setGamepad(&d.otherPad); },
         heldOf({Action::SteerForward, Action::QuickRestart, Action::SelectNextPiece}), true},
        {"no pad: the device's again",
         [](PlayerActions& a, Devices& d) {
             a.setGamepad(&d.otherPad);
             a.setGamepad(nullptr);
         },
         heldOf({Action::SteerForward, Action::StartRace})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devices devices;
        PlayerActions actions(&devices.keys, &devices.pad, WindowSize{});
        c.replace(actions, devices);
        ActionState polled;
        actions.poll(c.editing, 0.016f, polled);
        EXPECT_EQ(watched(polled), c.held);
    }
}

TEST(PlayerActionsTest, WithoutDevicesNothingIsPressedUntilAReplacementIs) {
    Devices devices;
    PlayerActions actions(nullptr, nullptr, WindowSize{});
    ActionState polled;
    actions.poll(false, 0.016f, polled);
    EXPECT_TRUE(polled.held.none());
    actions.setInput(&devices.keys);
    actions.setGamepad(&devices.pad);
    ActionState replaced;
    actions.poll(false, 0.016f, replaced);
    EXPECT_EQ(watched(replaced), heldOf({Action::SteerForward, Action::StartRace}));
}

}  // namespace
}  // namespace pelk
