// A key pressed and released between two frames (a quick tap at a low frame rate) reaches
// its action on every screen: the frame's keys carry the press even once it is let go.
#include "game/courses/CourseSet.h"
#include "game/input/KeyQueue.h"
#include "game/options/OptionsScreen.h"
#include "tests/sim/EditorWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace pelk {
namespace {

// The controller and the options screen on one keyboard, the screen in front taking the
// frame as the game's update hands it: the options while open, else the controller.
class Screens : public test::TempFolderTest {
public:
    void SetUp() override {
        TempFolderTest::SetUp();
        const std::string shipped = std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/";
        for (const char* name : {"1.track", "2.track"}) std::filesystem::copy_file(shipped + name, at(name));
        std::ofstream(at("courses.list")) << "1.track 20000 First\n2.track 20000 Second\n";
        courses = std::make_unique<CourseSet>(folder, pelk::testConsole());
        world = std::make_unique<test::EditorWorld>(test::shippedCourse(), courses.get());
        screen = std::make_unique<OptionsScreen>(&world->keys);
        frame();
    }
    void TearDown() override {
        screen.reset();
        world.reset();
        courses.reset();
        TempFolderTest::TearDown();
    }
    // One frame of 1/4 s, keys held as they are.
    void frame() {
        const bool mayOpen = (world->referee.state == GameState::Start && !world->controls->editor().editMode) ||
                             world->controls->pausing().paused();
        const bool closed = screen->update(mayOpen, options);
        if (!screen->open() && !closed) world->controls->update(0.25);
    }
    // Pressed and let go within one frame, then a frame without it.
    void tap(int key) {
        world->keys.tapped = {key};
        frame();
        world->keys.tapped.clear();
        frame();
    }

    std::unique_ptr<CourseSet> courses;
    std::unique_ptr<test::EditorWorld> world;
    std::unique_ptr<OptionsScreen> screen;
    Options options;
};

struct TapCase {
    const char* name;
    std::function<void(Screens&)> before;  // brings the screen in front
    int key;
    std::function<bool(const Screens&)> reached;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TappedKeys : public Screens, public ::testing::WithParamInterface<TapCase> {};

void race(Screens& s) { s.tap(GLFW_KEY_ENTER); }

const glm::vec3 farAway(300.0f, 200.0f, -300.0f);

const TapCase tapCases[] = {
    {"StartRightChoosesTheNextCourse", [](Screens&) {}, GLFW_KEY_RIGHT,
     [](const Screens& s) { return s.courses->chosenIndex() == 1; }},
    {"StartEnterStartsTheRace", [](Screens&) {}, GLFW_KEY_ENTER,
     [](const Screens& s) { return s.world->referee.state == GameState::Playing; }},
    {"StartLShowsTheCourseList", [](Screens&) {}, GLFW_KEY_L, [](const Screens& s) { return s.world->controls->picker().showList; }},
    {"CourseListLClosesIt", [](Screens& s) { s.tap(GLFW_KEY_L); }, GLFW_KEY_L,
     [](const Screens& s) { return !s.world->controls->picker().showList; }},
    {"StartHShowsTheKeys", [](Screens&) {}, GLFW_KEY_H, [](const Screens& s) { return s.world->controls->picker().showKeys; }},
    {"HelpHClosesIt", [](Screens& s) { s.tap(GLFW_KEY_H); }, GLFW_KEY_H,
     [](const Screens& s) { return !s.world->controls->picker().showKeys; }},
    {"StartOOpensTheOptions", [](Screens&) {}, GLFW_KEY_O, [](const Screens& s) { return s.screen->open(); }},
    {"OptionsDownChoosesTheNextLine", [](Screens& s) { s.tap(GLFW_KEY_O); }, GLFW_KEY_DOWN,
     [](const Screens& s) { return s.screen->selected() == 1; }},
    {"OptionsLeftTurnsTheVolumeDown", [](Screens& s) { s.tap(GLFW_KEY_O); }, GLFW_KEY_LEFT,
     [](const Screens& s) { return s.options.effectsVolume < 1.0f && s.courses->chosenIndex() == 0; }},
    {"OptionsEscapeClosesThem", [](Screens& s) { s.tap(GLFW_KEY_O); }, GLFW_KEY_ESCAPE,
     [](const Screens& s) { return !s.screen->open(); }},
    {"OptionsEnterOnAKeyLineWaitsForTheKey",
     [](Screens& s) {
         s.tap(GLFW_KEY_O);
         s.tap(GLFW_KEY_UP);  // the last line: a race key
     },
     GLFW_KEY_ENTER, [](const Screens& s) { return s.screen->waitingForKey(); }},
    {"KeyCaptureTakesTheTappedKey",
     [](Screens& s) {
         s.tap(GLFW_KEY_O);
         s.tap(GLFW_KEY_UP);
         s.tap(GLFW_KEY_ENTER);
     },
     GLFW_KEY_Q,
     [](const Screens& s) { return !s.screen->waitingForKey() && s.options.keys.keys.back() == GLFW_KEY_Q; }},
    {"KeyCaptureEscapeCancelsTheWait",
     [](Screens& s) {
         s.tap(GLFW_KEY_O);
         s.tap(GLFW_KEY_UP);
         s.tap(GLFW_KEY_ENTER);
     },
     GLFW_KEY_ESCAPE, [](const Screens& s) { return s.screen->open() && !s.screen->waitingForKey(); }},
    {"RacePPauses", race, GLFW_KEY_P, [](const Screens& s) { return s.world->controls->pausing().paused(); }},
    {"PausePResumes",
     [](Screens& s) {
         race(s);
         s.tap(GLFW_KEY_P);
     },
     GLFW_KEY_P, [](const Screens& s) { return !s.world->controls->pausing().paused(); }},
    {"PauseOOpensTheOptions",
     [](Screens& s) {
         race(s);
         s.tap(GLFW_KEY_P);
     },
     GLFW_KEY_O, [](const Screens& s) { return s.screen->open(); }},
    {"RaceVTurnsTheFollowCameraOn", race, GLFW_KEY_V, [](const Screens& s) { return s.world->controls->following().on; }},
    {"RaceBShowsTheWinScreen", race, GLFW_KEY_B, [](const Screens& s) { return s.world->referee.state == GameState::Won; }},
    {"ResultsEnterStartsAgain", [](Screens& s) { s.tap(GLFW_KEY_B); }, GLFW_KEY_ENTER,
     [](const Screens& s) { return s.world->referee.state == GameState::Playing; }},
    {"RaceEOpensTheEditor", race, GLFW_KEY_E, [](const Screens& s) { return s.world->controls->editor().editMode; }},
    {"EditorZeroAddsARing", [](Screens& s) { s.tap(GLFW_KEY_E); }, GLFW_KEY_0,
     [](const Screens& s) { return s.world->drawn.rings.size() == test::shippedCourse().rings.size() + 1; }},
    {"EditorUSelectsTheNextPiece", [](Screens& s) { s.tap(GLFW_KEY_E); }, GLFW_KEY_U,
     [](const Screens& s) { return s.world->controls->editor().selectedPiece == 1u; }},
    {"EditorEClosesIt", [](Screens& s) { s.tap(GLFW_KEY_E); }, GLFW_KEY_E,
     [](const Screens& s) { return !s.world->controls->editor().editMode; }},
    {"EditorFullStopFramesTheSelectionAgain",
     [](Screens& s) {
         s.tap(GLFW_KEY_E);
         s.world->controls->camera().position = farAway;  // flown away from the selection
     },
     GLFW_KEY_PERIOD, [](const Screens& s) { return s.world->controls->camera().position != farAway; }},
    {"WinRightChoosesTheNextCourse", [](Screens& s) { s.tap(GLFW_KEY_B); }, GLFW_KEY_RIGHT,
     [](const Screens& s) { return s.courses->chosenIndex() == 1 && s.world->referee.state == GameState::Start; }},
    {"PauseRightChoosesTheNextCourse",
     [](Screens& s) {
         race(s);
         s.tap(GLFW_KEY_P);
     },
     GLFW_KEY_RIGHT, [](const Screens& s) { return s.courses->chosenIndex() == 1; }},
};

TEST_P(TappedKeys, ReachTheirActionOnTheScreenInFront) {
    const TapCase& c = GetParam();
    c.before(*this);
    ASSERT_FALSE(c.reached(*this)) << "reached before the tap";
    tap(c.key);
    EXPECT_TRUE(c.reached(*this));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TappedKeys, ::testing::ValuesIn(tapCases),
                         [](const ::testing::TestParamInfo<TapCase>& param) { return std::string(param.param.name); });

// In the editor an arrow tapped with a mode key held moves the selection a step.
TEST_F(Screens, ATappedArrowWithTheMoveKeyHeldMovesTheSelectedPiece) {
    tap(GLFW_KEY_E);
    ASSERT_TRUE(world->controls->editor().editMode);
    const glm::vec3 before(world->drawn.pieces[0]->modelMatrix[3]);
    world->keys.held = {GLFW_KEY_T};
    world->keys.tapped = {GLFW_KEY_LEFT};
    frame();
    world->keys.tapped.clear();
    world->keys.held.clear();
    frame();
    EXPECT_NE(glm::vec3(world->drawn.pieces[0]->modelMatrix[3]), before);
}

// The queue the window's callbacks fill: a press and release between two takes is a press
// in the first frame and nothing held; a held key stays held without pressing again; the
// system's repeats of a held key are no new presses.
TEST(KeyQueue, ATapIsAPressOfItsFrameAndAHoldIsOnePress) {
    KeyQueue queue;
    queue.push(GLFW_KEY_RIGHT, true);
    queue.push(GLFW_KEY_RIGHT, false);
    queue.push(GLFW_KEY_W, true);
    KeyFrame frame = queue.take();
    EXPECT_TRUE(frame.pressed(GLFW_KEY_RIGHT));
    EXPECT_FALSE(frame.isHeld(GLFW_KEY_RIGHT));
    EXPECT_TRUE(frame.down(GLFW_KEY_RIGHT));
    EXPECT_TRUE(frame.pressed(GLFW_KEY_W));
    EXPECT_TRUE(frame.isHeld(GLFW_KEY_W));

    queue.push(GLFW_KEY_W, true);  // a repeat
    frame = queue.take();
    EXPECT_FALSE(frame.pressed(GLFW_KEY_W));
    EXPECT_TRUE(frame.isHeld(GLFW_KEY_W));
    EXPECT_FALSE(frame.down(GLFW_KEY_RIGHT));

    queue.push(GLFW_KEY_W, false);
    queue.push(GLFW_KEY_W, true);  // let go and pressed again within one frame
    queue.push(GLFW_MOUSE_BUTTON_LEFT, true);
    queue.push(-1, true);    // no key: ignored
    queue.push(4096, true);  // beyond every code: ignored
    frame = queue.take();
    EXPECT_TRUE(frame.pressed(GLFW_KEY_W));
    EXPECT_TRUE(frame.isHeld(GLFW_KEY_W));
    EXPECT_TRUE(frame.isHeld(GLFW_MOUSE_BUTTON_LEFT));
    EXPECT_EQ(frame.held.count(), 2u);
}

}  // namespace
}  // namespace pelk
