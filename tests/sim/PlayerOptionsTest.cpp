// The player's options in the running game: put into the mouse look, the follow camera
// and the put-back after a fall, V's choice kept in the file, and the put-back coming a
// second (of the race's clock) after the fall notice, never before and not while paused.
#include "game/autopilot/AutopilotRace.h"
#include "game/options/PlayerOptions.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

using test::shippedCourse;

// Nobody drives; the test holds V or P when it wants.
class Keys : public ActionSource {
public:
    void poll(ActionState& state) override {
        state = ActionState{};
        if (enter) state.set(Action::StartRace);
        if (v) state.set(Action::ToggleFollowCamera);
        if (p) state.set(Action::TogglePause);
        state.lookY = lookY;
    }
    bool enter = false, v = false, p = false;
    double lookY = 0.0;
};

class PlayerOptionsRace : public test::TempFolderTest {
protected:
    PlayerOptionsRace() : race(shippedCourse(), pelk::testConsole()) { race.controls.setActionSource(&keys); }

    GameEvents frame() {
        return race.simulation.step(1.0 / 60.0);
    }
    // Holds a key for one frame, after the gap one-shot keys need.
    GameEvents press(bool Keys::*key) {
        for (int i = 0; i < 7; ++i) frame();
        keys.*key = true;
        GameEvents events = frame();
        keys.*key = false;
        return events;
    }
    static bool has(const GameEvents& events, GameEventKind kind) {
        for (const GameEvent& event : events) {
            if (event.kind == kind) return true;
        }
        return false;
    }
    void startAndDrop() {
        press(&Keys::enter);
        ASSERT_EQ(race.referee.state, GameState::Playing);
        const float floor = Simulation::fallHeight(race.drawn);
        btTransform pose = race.physics.marbleBody->getWorldTransform();
        pose.setOrigin(btVector3(pose.getOrigin().x() + 200.0f, floor - 0.2f, pose.getOrigin().z()));
        race.physics.marbleBody->setWorldTransform(pose);
        race.physics.marbleBody->getMotionState()->setWorldTransform(pose);
        race.physics.marbleBody->setLinearVelocity(btVector3(0, -1, 0));
        for (int i = 0; i < 30 && !race.controls.respawning().fallNoticeShown(); ++i) frame();
        ASSERT_TRUE(race.controls.respawning().fallNoticeShown());
    }
    // Frames until the marble is put back (at most limit); how many it took.
    int framesUntilPutBack(int limit) {
        for (int i = 1; i <= limit; ++i) {
            if (has(frame(), GameEventKind::MarblePutBack)) return i;
        }
        return -1;
    }

    AutopilotRace race;
    Keys keys;
};

TEST_F(PlayerOptionsRace, AFallIsPutBackASecondAfterTheNoticeOnlyWhenChosen) {
    Options options;
    options.putBackAfterFall = true;
    ASSERT_TRUE(OptionsFile(at("options"), pelk::testConsole()).save(options));
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
    player.applyTo(race.controls);
    startAndDrop();
    // Frames of 1/60 s: a second is over in the 60th (or the 61st, as float time rounds).
    const int frames = framesUntilPutBack(3 * 60);
    EXPECT_GE(frames, 60) << "not before a second";
    EXPECT_LE(frames, 61) << "about a second";
    EXPECT_FALSE(race.controls.respawning().fallNoticeShown());
    EXPECT_EQ(race.referee.state, GameState::Playing);
}

TEST_F(PlayerOptionsRace, WithoutTheOptionAFallWaitsForBackspace) {
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));  // no file: the defaults
    player.applyTo(race.controls);
    startAndDrop();
    EXPECT_EQ(framesUntilPutBack(3 * 60), -1);
    EXPECT_TRUE(race.controls.respawning().fallNoticeShown());
}

TEST_F(PlayerOptionsRace, APausedRaceIsNotPutBack) {
    Options options;
    options.putBackAfterFall = true;
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
    player.change(options, race.controls);
    startAndDrop();
    press(&Keys::p);
    ASSERT_TRUE(race.controls.pausing().paused());
    EXPECT_EQ(framesUntilPutBack(3 * 60), -1);
    press(&Keys::p);
    ASSERT_FALSE(race.controls.pausing().paused());
    EXPECT_GT(framesUntilPutBack(3 * 60), 0);
}

TEST_F(PlayerOptionsRace, SensitivityAndInversionTurnTheMouseLook) {
    const struct {
        float sensitivity;
        bool inverted;
        float expectedTurn;  // radians up for 150 pixels up
    } cases[] = {
        {1.0f, false, 0.1f},
        {2.0f, false, 0.2f},
        {0.5f, true, -0.05f},
    };
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
    for (const auto& c : cases) {
        Options options;
        options.mouseSensitivity = c.sensitivity;
        options.invertVerticalLook = c.inverted;
        player.change(options, race.controls);
        const float before = race.controls.camera().verticalAngle;
        keys.lookY = 150.0;
        frame();
        keys.lookY = 0.0;
        EXPECT_NEAR(race.controls.camera().verticalAngle - before, c.expectedTurn, 1e-4f)
            << c.sensitivity << (c.inverted ? " inverted" : "");
    }
    EXPECT_EQ(OptionsFile(at("options"), pelk::testConsole()).load(), player.current()) << "every change is saved";
}

TEST_F(PlayerOptionsRace, TheCameraModeIsPutInAndVsChoiceIsKept) {
    Options options;
    options.camera = Options::Camera::Follow;
    ASSERT_TRUE(OptionsFile(at("options"), pelk::testConsole()).save(options));
    PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
    player.applyTo(race.controls);
    EXPECT_TRUE(race.controls.following().on);
    press(&Keys::v);
    player.keepCamera(race.controls);
    EXPECT_FALSE(race.controls.following().on);
    EXPECT_EQ(OptionsFile(at("options"), pelk::testConsole()).load().camera, Options::Camera::Fixed);
    press(&Keys::v);
    player.keepCamera(race.controls);
    EXPECT_EQ(OptionsFile(at("options"), pelk::testConsole()).load().camera, Options::Camera::Follow);
}

}  // namespace
}  // namespace pelk
