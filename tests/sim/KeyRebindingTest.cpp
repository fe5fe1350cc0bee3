// The race keys the player moves on the options screen: Enter on a key's line waits for
// the new key, a key the game uses elsewhere is refused with a line saying by what, Escape
// cancels; the moved key drives the race (the old one no longer does, the editor's flight
// keeps W), and the file keeps the keys, a broken line giving that key's default.
#include "game/autopilot/AutopilotRace.h"
#include "game/input/Input.h"
#include "game/input/KeyHelp.h"
#include "game/input/KeyboardMouseActions.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "game/options/OptionsScreen.h"
#include "game/options/PlayerOptions.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "platform/CollectingLog.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

using HeldKeys = test::EditorKeys;

// Positions in KeyBindings::keys, which also give the order of the key lines on the options
// screen. They must match the order KeyBindings uses. The tests below write the positions without
// a name here as plain numbers, such as 2 for left and 6 for put back.
constexpr int forward = 0, back = 1, pause = 5, ghost = 7, mute = 8;

class Rebinding : public ::testing::Test {
protected:
    // One frame with key held, then one without it.
    void tap(int key) {
        // The screen answers a key when it goes down, not while it stays down, so the second
        // update, with the key up again, is what lets the same key count as a new press. waitOn
        // relies on this when it taps Down many times in a row.
        keys.held.insert(key);
        screen.update(true, options);
        keys.held.erase(key);
        screen.update(true, options);
    }
    // Opens the screen on the line of binding index and presses Enter there.
    void waitOn(int index) {
        tap(GLFW_KEY_O);
        // The key lines follow the other options, so binding index is reached with firstKeyLine +
        // index presses of Down from the top line. This needs a freshly made, closed screen: O
        // must open it, not close it.
        for (int i = 0; i < OptionsScreen::firstKeyLine + index; ++i) tap(GLFW_KEY_DOWN);
        // A failed ASSERT leaves only this helper and the calling test runs on, so later failures
        // in that test may just follow from this one.
        ASSERT_EQ(screen.selected(), OptionsScreen::firstKeyLine + index);
        tap(GLFW_KEY_ENTER);
        ASSERT_TRUE(screen.waitingForKey());
    }
    std::string lastLine() const { return screen.lines(options).back(); }

    // The screen is given the address of keys once and reads it at each update. The tests
    // therefore change held in place, and keys is declared first so that it outlives the screen.
    HeldKeys keys;
    OptionsScreen screen{&keys};
    Options options;
};

// Each case waits on one binding and taps one key. A bound key ends the wait; a refused one leaves
// the default in place, keeps waiting and names the present user of the key on the last line.
TEST_F(Rebinding, FreeKeysBindAndTakenOnesAreRefusedSayingByWhat) {
    const struct {
        const char* name;
        int index, key;
        bool bound;
        const char* message;  // the screen's last line after the key
    } cases[] = {
        {"a free key", forward, GLFW_KEY_Q, true, "Enter: choose another key"},
        {"its own key again", back, GLFW_KEY_S, true, "Enter: choose another key"},
        {"another race key", forward, GLFW_KEY_S, false, "S is taken by steer back"},
        {"the ghost's key", mute, GLFW_KEY_G, false, "G is taken by show/hide ghost"},
        {"Enter", pause, GLFW_KEY_ENTER, false, "Enter is taken by start race"},
        {"E", pause, GLFW_KEY_E, false, "E is taken by the editor"},
        {"an F key nothing uses", ghost, GLFW_KEY_F6, true, "Enter: choose another key"},
        {"a drawing switch", ghost, GLFW_KEY_F8, false, "F8 is taken by culling"},
        {"an editor key", forward, GLFW_KEY_U, false, "U is taken by the editor"},
        {"O, the screen's own key", forward, GLFW_KEY_O, false, "O is taken by options"},
        {"an arrow", back, GLFW_KEY_DOWN, false, "Down is taken by the options lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A key moved by one case would change what is taken in the next, so both the options and
        // the screen start anew. The new screen is also closed, as waitOn expects.
        screen = OptionsScreen{&keys};
        options = Options{};
        waitOn(c.index);
        tap(c.key);
        // The options were just reset, so a refusal must show the binding's default here. For back
        // with its own S, bound and default are the same key, and only the ended wait tells that
        // it was accepted.
        EXPECT_EQ(options.keys.keys[c.index], c.bound ? c.key : KeyBindings::defaultKey(c.index));
        EXPECT_EQ(screen.waitingForKey(), !c.bound) << "a refused key leaves it waiting";
        EXPECT_TRUE(screen.open());
        EXPECT_EQ(lastLine(), c.message);
        // Holds each line to the width of the screen: 48 characters give 20 + 16 * 48 = 788 and
        // pass, 49 give 804 and fail. A longer key name or refusal text can break this.
        for (const std::string& line : screen.lines(options)) EXPECT_LE(20 + 16 * static_cast<int>(line.size()), 800) << line;
        if (!c.bound) {
            tap(GLFW_KEY_Y);  // a free key after the refusal still binds
            EXPECT_EQ(options.keys.keys[c.index], GLFW_KEY_Y);
            EXPECT_FALSE(screen.waitingForKey());
        }
    }
}

TEST_F(Rebinding, EscapeCancelsTheWaitOnlyAndAKeyHeldWhenItBeganWaitsForItsNextPress) {
    // Taps erase only their own key, so Q stays down through all of waitOn and is already held
    // when Enter starts the wait.
    keys.held.insert(GLFW_KEY_Q);  // held before Enter: not the answer
    waitOn(forward);
    screen.update(true, options);
    EXPECT_TRUE(screen.waitingForKey());
    EXPECT_EQ(options.keys.keys[forward], GLFW_KEY_W);
    // The 1 skips the line that lines() puts before the first one that can be selected; selected()
    // does not count it.
    EXPECT_EQ(screen.lines(options)[1 + OptionsScreen::firstKeyLine + forward], "> Steer forward: press a key");

    tap(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(screen.waitingForKey());
    EXPECT_TRUE(screen.open()) << "Escape while waiting does not close the screen";
    EXPECT_EQ(options.keys, KeyBindings{});
    EXPECT_EQ(screen.lines(options)[1 + OptionsScreen::firstKeyLine + forward], "> Steer forward: W");

    // Starts a second wait with Q still down. An update must then see Q released before the tap,
    // or its press would not be a new one.
    tap(GLFW_KEY_ENTER);
    keys.held.erase(GLFW_KEY_Q);
    screen.update(true, options);
    tap(GLFW_KEY_Q);  // pressed again
    EXPECT_EQ(options.keys.keys[forward], GLFW_KEY_Q);
    EXPECT_EQ(screen.lines(options)[1 + OptionsScreen::firstKeyLine + forward], "> Steer forward: Q");
    // The same key now closes the screen, because the wait ended when Q was bound.
    tap(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(screen.open()) << "and Escape then closes it";
}

// bind() moves the race actions only. W therefore ends up with two actions at once, SteerBack from
// the moved keys and FlyForward from the editor's fixed ones, while S keeps FlyBack and loses its
// race action.
TEST(RebindingSource, AMovedKeyDrivesItsActionTheOldOneNoLongerDoesAndTheEditorStillFliesOnW) {
    HeldKeys keys;
    KeyboardMouseActions source(&keys, WindowSize{800, 600});
    KeyBindings moved;
    // Written straight into the array, past the refusals of the options screen, so the keys chosen
    // here must not clash with each other: Q, W and Y each serve one race action.
    moved.keys[forward] = GLFW_KEY_Q;
    moved.keys[ghost] = GLFW_KEY_Y;
    moved.keys[back] = GLFW_KEY_W;  // the old forward key, now back
    source.bind(moved);
    const struct {
        int key;
        std::vector<Action> held, notHeld;
    } cases[] = {
        {GLFW_KEY_Q, {Action::SteerForward}, {Action::SteerBack, Action::FlyForward, Action::SelectNextPiece}},
        {GLFW_KEY_W, {Action::SteerBack, Action::FlyForward}, {Action::SteerForward}},
        {GLFW_KEY_S, {Action::FlyBack}, {Action::SteerBack, Action::SteerForward}},
        {GLFW_KEY_Y, {Action::ToggleGhost}, {Action::Redo}},
        {GLFW_KEY_G, {}, {Action::ToggleGhost}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KeyBindings::keyName(c.key));
        // Replaces the whole set, so one key alone is down, and the new ActionState keeps an
        // earlier case's actions out of the result.
        keys.held = {c.key};
        ActionState state;
        source.poll(state);
        for (Action a : c.held) EXPECT_TRUE(state.isHeld(a)) << static_cast<int>(a);
        for (Action a : c.notHeld) EXPECT_FALSE(state.isHeld(a)) << static_cast<int>(a);
    }
}

class RebindingRace : public test::TempFolderTest {
protected:
    // keys is declared after race and so is built after it; its address is handed over in the
    // body, when both exist.
    RebindingRace() : race(test::shippedCourse(), pelk::testConsole(), RaceDriver::HandsOff) { race.controls.setInput(&keys); }

    // The push key gives a rolling marble in one update.
    btVector3 pushOf(int key) {
        // Every call starts from no force and a speed of 2 along +x, so the results compare: a
        // push forward has a positive x and a push back a negative one. The force is read right
        // after the update, since a Bullet simulation step clears it at its end.
        btRigidBody* body = race.physics.marbleBody;
        body->clearForces();
        body->setLinearVelocity(btVector3(2, 0, 0));
        keys.held = {key};
        race.controls.update(16 / 1000.0);
        keys.held.clear();
        return body->getTotalForce();
    }

    AutopilotRace race;
    HeldKeys keys;
};

TEST_F(RebindingRace, TheKeysInTheOptionsFileSteerTheMarble) {
    // The temporary stream closes at the end of this statement, so the lines are on disk before
    // PlayerOptions reads them. Keys are written as GLFW codes: 81 is Q and 87 is W.
    std::ofstream(at("options")) << "zorvel-options 1\nkey.forward = 81\nkey.back = 87\n";  // Q forward, W back
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
    player.applyTo(race.controls);
    EXPECT_NEAR(pushOf(GLFW_KEY_Q).x(), 0.05f, 1e-4f) << "Q pushes along the motion";
    EXPECT_NEAR(pushOf(GLFW_KEY_W).x(), -0.05f, 1e-4f) << "W now pushes against it";
    EXPECT_NEAR(pushOf(GLFW_KEY_S).length(), 0.0f, 1e-6f) << "S steers no more";

    // No file of this name was written, so the defaults are read. Applying them to the same
    // controls must replace the moved keys, not add to them, which is why Q is tried again.
    PlayerOptions defaults(OptionsFile(at("none"), pelk::testConsole()));
    defaults.applyTo(race.controls);
    EXPECT_NEAR(pushOf(GLFW_KEY_W).x(), 0.05f, 1e-4f) << "without the file, the default W";
    EXPECT_NEAR(pushOf(GLFW_KEY_Q).length(), 0.0f, 1e-6f);
}

class BindingsFile : public test::TempFolderTest {};

TEST_F(BindingsFile, MovedKeysSurviveAWriteAndARead) {
    Options options;
    // One key for each binding, all different, as a repeated key would fall back to its default on
    // reading. W for back is fine because forward has moved off it: clashes are judged on the keys
    // as they end up.
    options.keys.keys = {GLFW_KEY_KP_ADD, GLFW_KEY_W,      GLFW_KEY_Q, GLFW_KEY_SEMICOLON, GLFW_KEY_TAB,
                         GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_INSERT, GLFW_KEY_Y, GLFW_KEY_F12};
    platform::CollectingLog out;
    OptionsFile file(at("options"), out);
    ASSERT_TRUE(file.save(options));
    EXPECT_EQ(file.load(), options);
    // A clean round trip reports nothing, so any line refused on reading would show here even if
    // the options compared equal.
    EXPECT_EQ(out.text(), "");
    // 334 is GLFW_KEY_KP_ADD: the file holds the key's code, not its name.
    EXPECT_NE(slurp(at("options")).find("key.forward = 334\n"), std::string::npos);
}

// parse() still succeeds when a key line is bad; it puts what it left out into why. With forward =
// 83 (S), back = 87 (W) and right = 87, forward and back have swapped without a clash, and right,
// the later claim on W, gets its default.
TEST(BindingsText, BrokenOrClashingKeyLinesGiveThoseKeysTheirDefaultsInOneLine) {
    const struct {
        const char* name;
        const char* lines;
        std::vector<std::pair<int, int>> expected;  // binding, key; the rest at their defaults
        const char* said;                          // in the one line of what was not read
    } cases[] = {
        {"not a number", "key.forward = W\n", {}, "\"key.forward\" cannot be \"W\""},
        {"no key of that code", "key.back = 5\nkey.left = 81\n", {{2, GLFW_KEY_Q}}, "\"key.back\" cannot be \"5\""},
        {"a key the game keeps", "key.pause = 256\n", {}, "\"key.pause\" clashes"},
        {"a race key's default", "key.mute = 87\n", {}, "\"key.mute\" clashes"},
        {"twice the same: the later goes", "key.forward = 81\nkey.back = 81\n", {{0, GLFW_KEY_Q}}, "\"key.back\" clashes"},
        {"a default given back", "key.forward = 83\nkey.back = 87\nkey.right = 87\n", {{0, GLFW_KEY_S}, {1, GLFW_KEY_W}},
         "\"key.right\" clashes"},
        {"an unknown race key", "key.jump = 32\n", {}, "unknown \"key.jump\""},
        {"G, freed by the ghost, is the editor's", "key.ghost = 81\nkey.mute = 71\n", {{ghost, GLFW_KEY_Q}},
         "\"key.mute\" clashes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options read;
        std::string why;
        ASSERT_TRUE(OptionsFile::parse(std::string("zorvel-options 1\nmusic volume = 0.5\n") + c.lines, read, why));
        KeyBindings expected;
        // Starts from the defaults and sets the listed pairs only, so the comparison also proves
        // that every binding not listed kept its default.
        for (const auto& [index, key] : c.expected) expected.keys[static_cast<std::size_t>(index)] = key;
        EXPECT_EQ(read.keys, expected);
        EXPECT_FLOAT_EQ(read.musicVolume, 0.5f) << "the other lines still read";
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
    }
}

// G chooses J's kind in the editor: with the ghost moved off it, no other race key takes it,
// and the ghost may have it back.
TEST(BindingsEditorsG, OnlyTheGhostMayHaveG) {
    // While the ghost still has G, the refusal names the ghost, as in the options screen test
    // above; once it has moved, the editor is named instead. An empty string means the key may be
    // taken.
    KeyBindings moved;
    moved.keys[ghost] = GLFW_KEY_Q;
    EXPECT_EQ(moved.refusal(mute, GLFW_KEY_G), "G is taken by the editor");
    EXPECT_EQ(moved.refusal(forward, GLFW_KEY_G), "G is taken by the editor");
    EXPECT_EQ(moved.refusal(ghost, GLFW_KEY_G), "");
}

// The screens that name a race key name the one the player chose.
TEST(BoundKeyNames, ThePauseOverlayTheFallNoticeAndTheKeyHelpNameTheMovedKeys) {
    // rfind with position 0 matches at the start of the line only. The space after each key name
    // matters too: "P " does not match a line that opens with "Page Up".
    const auto has = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    };
    KeyBindings moved;
    moved.keys[pause] = GLFW_KEY_Q;
    moved.keys[6] = GLFW_KEY_Y;  // put back
    moved.keys[mute] = GLFW_KEY_KP_7;
    const struct {
        const KeyBindings keys;
        const char* pause;
        const char* putBack;
        const char* mute;
    } cases[] = {{KeyBindings{}, "P ", "Backspace ", "M "}, {moved, "Q ", "Y ", "Keypad 7 "}};
    // The second case is the one that catches a screen with a default key name written into its
    // text; the first shows that the defaults still read as before.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pause);
        // The name ends in a space and the text starts with one, so two spaces are expected
        // between them, as in "P  resume".
        EXPECT_TRUE(has(PauseState::overlayLines(test.keys), std::string(test.pause) + " resume"));
        EXPECT_TRUE(has(Respawn::fallNoticeLines(test.keys), std::string(test.putBack) + " back to the last ring"));
        const std::vector<std::string> help = KeyHelp::lines(test.keys);
        EXPECT_TRUE(has(help, std::string(test.pause) + "(pad Back)"));
        EXPECT_TRUE(has(help, std::string(test.putBack) + "(d-pad down)"));
        EXPECT_TRUE(has(help, std::string(test.mute) + " mute"));
    }
}

}  // namespace
}  // namespace pelk
