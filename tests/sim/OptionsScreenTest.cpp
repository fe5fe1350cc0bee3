// The options screen: O opens it only where it may (start screen, paused race), the
// arrows choose and change once per press, O or Escape closes it with what was chosen.
#include "game/input/Input.h"
#include "game/options/OptionsScreen.h"
#include "tests/sim/EditorWorld.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelk {
namespace {

using HeldKeys = test::EditorKeys;

// Plays key presses to an OptionsScreen one update at a time. The Options belong to the test and
// are handed to each update, which changes them in place, so a test can read the effect of a key
// straight after its tap.
class Screen : public ::testing::Test {
protected:
    // One frame with key held, then one without it; whether the screen closed in either.
    bool tap(int key, bool mayOpen = true) {
        keys.held.insert(key);
        bool closed = screen.update(mayOpen, options);
        keys.held.erase(key);
        // The frame without the key lets the screen see the release, so the next tap of the same
        // key is a new press. update stands left of || on purpose: the other way round, a screen
        // that closed in the first frame would skip this one.
        closed = screen.update(mayOpen, options) || closed;
        return closed;
    }
    // Declared before the screen, which is built with a pointer to it, so the keys exist first and
    // are destroyed last.
    HeldKeys keys;
    OptionsScreen screen{&keys};
    Options options;
};

TEST_F(Screen, OOpensOnlyWhereItMayAndEscapeOrOCloseIt) {
    EXPECT_FALSE(tap(GLFW_KEY_O, false));
    EXPECT_FALSE(screen.open()) << "not in a race that runs";
    tap(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(screen.open()) << "Escape does not open it";
    // O both opens and closes, so the first round taps it twice, and the second round shows that
    // the screen opens again after that.
    for (int closer : {GLFW_KEY_O, GLFW_KEY_ESCAPE}) {
        tap(GLFW_KEY_O);
        ASSERT_TRUE(screen.open());
        EXPECT_EQ(screen.selected(), 0) << "it opens on the first line";
        EXPECT_TRUE(tap(closer));
        EXPECT_FALSE(screen.open());
    }
}

TEST_F(Screen, ArrowsChooseAndChangeOncePerPress) {
    tap(GLFW_KEY_O);
    tap(GLFW_KEY_UP);
    EXPECT_EQ(screen.selected(), OptionsScreen::optionCount - 1) << "Up from the first wraps to the last";
    tap(GLFW_KEY_DOWN);
    // The taps below count lines from here, so a wrong start ends the test.
    ASSERT_EQ(screen.selected(), 0);
    // Held for many frames: one step.
    keys.held.insert(GLFW_KEY_LEFT);
    // Ten frames with Left held take the volume from 1.0 to 0.9; a step per frame would have
    // emptied it.
    for (int i = 0; i < 10; ++i) screen.update(true, options);
    keys.held.erase(GLFW_KEY_LEFT);
    EXPECT_FLOAT_EQ(options.effectsVolume, 0.9f);
    tap(GLFW_KEY_DOWN);
    tap(GLFW_KEY_DOWN);
    tap(GLFW_KEY_RIGHT);
    EXPECT_FLOAT_EQ(options.mouseSensitivity, 1.1f);
    tap(GLFW_KEY_DOWN);
    tap(GLFW_KEY_DOWN);
    tap(GLFW_KEY_RIGHT);
    // Two more Downs reach option 4, where one Right goes from the fixed camera to the following
    // one.
    EXPECT_EQ(options.camera, Options::Camera::Follow);
    const std::vector<std::string> lines = screen.lines(options);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(OptionsScreen::optionCount + 3));
    // Drawn at size 16 from x 20 on the 800 x 600 screen, down from y 570 by 20 a line.
    Options widest;
    // The largest window gives the size line its longest numbers.
    widest.windowWidth = widest.windowHeight = Options::largestWindow;
    // With 780 pixels left after the margin and 16 a character, a line may have 48 characters: 20
    // + 768 = 788 fits, while 49 would end at 804.
    for (const std::string& line : screen.lines(widest)) EXPECT_LE(20 + 16 * static_cast<int>(line.size()), 800) << line;
    // A line stands above the options, so option 4 is lines[5]. The mark and the two spaces are
    // equally wide, which keeps the texts aligned.
    EXPECT_EQ(lines[5], "> Camera: follow");
    EXPECT_EQ(lines[1], "  Effects volume: 90%");
    EXPECT_TRUE(tap(GLFW_KEY_ESCAPE));
    EXPECT_EQ(options.camera, Options::Camera::Follow) << "closing keeps what was chosen";
}

TEST_F(Screen, TheGraphicsLinesSayWhatIsChosen) {
    // lines writes out the Options it is given, so the screen need not be opened nor any key
    // pressed.
    Options o;
    o.bloom = Options::Bloom::Half;
    o.shadows = Options::Shadows::Off;
    o.frameRate = Options::FrameRate::Cap30;
    const std::vector<std::string> lines = screen.lines(o);
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[10], "  Bloom: half resolution");
    EXPECT_EQ(lines[11], "  Shadows: off");
    EXPECT_EQ(lines[12], "  Frame rate: at most 30");
    EXPECT_EQ(screen.lines(Options{})[12], "  Frame rate: vsync");
}

TEST(OptionsChange, EachStepStaysInRange) {
    // index is the option's place on the screen, from 0, and step is -1 for Left or +1 for Right.
    // Volumes and sensitivity stop at their ends, and the window size stops at its smallest. Bloom
    // goes round: full, half, off, full. A window size that is not listed moves to the nearest
    // listed one in the step's direction: 1600 x 1000 goes down to 1440 x 900 and up to the
    // default.
    const struct {
        const char* name;
        Options start;
        int index, step;
        Options expected;
    } cases[] = {
        {"volume at the top", [] { Options o; return o; }(), 0, +1, [] { Options o; return o; }()},
        {"music at the bottom", [] { Options o; o.musicVolume = 0.0f; return o; }(), 1, -1,
         [] { Options o; o.musicVolume = 0.0f; return o; }()},
        {"sensitivity at its lowest", [] { Options o; o.mouseSensitivity = 0.1f; return o; }(), 2, -1,
         [] { Options o; o.mouseSensitivity = 0.1f; return o; }()},
        {"window up from the default", Options{}, 6, +1,
         [] { Options o; o.windowWidth = 1920; o.windowHeight = 1200; return o; }()},
        {"window down from a size not listed", [] { Options o; o.windowWidth = 1600; o.windowHeight = 1000; return o; }(),
         6, -1, [] { Options o; o.windowWidth = 1440; o.windowHeight = 900; return o; }()},
        {"window up from a size not listed", [] { Options o; o.windowWidth = 1600; o.windowHeight = 1000; return o; }(),
         6, +1, [] { Options o; return o; }()},
        {"window at the smallest", [] { Options o; o.windowWidth = 1024; o.windowHeight = 640; return o; }(), 6, -1,
         [] { Options o; o.windowWidth = 1024; o.windowHeight = 640; return o; }()},
        {"full screen on from as built", Options{}, 7, -1,
         [] { Options o; o.fullScreen = Options::FullScreen::Yes; return o; }()},
        {"full screen off from as built", Options{}, 7, +1,
         [] { Options o; o.fullScreen = Options::FullScreen::No; return o; }()},
        {"bloom to half from full", Options{}, 9, +1, [] { Options o; o.bloom = Options::Bloom::Half; return o; }()},
        {"bloom round from full to off", Options{}, 9, -1, [] { Options o; o.bloom = Options::Bloom::Off; return o; }()},
        {"bloom round from off to full", [] { Options o; o.bloom = Options::Bloom::Off; return o; }(), 9, +1, Options{}},
        {"shadows to off from half", [] { Options o; o.shadows = Options::Shadows::Half; return o; }(), 10, +1,
         [] { Options o; o.shadows = Options::Shadows::Off; return o; }()},
        {"frame rate round from vsync to unlimited", Options{}, 11, -1,
         [] { Options o; o.frameRate = Options::FrameRate::Unlimited; return o; }()},
        {"frame rate to a cap of 60 from vsync", Options{}, 11, +1,
         [] { Options o; o.frameRate = Options::FrameRate::Cap60; return o; }()},
    };
    for (const auto& c : cases) {
        // change edits its argument in place and the cases are const, so each works on a copy.
        Options options = c.start;
        OptionsScreen::change(options, c.index, c.step);
        // The whole Options are compared, so a step that also touched another field would fail.
        EXPECT_EQ(options, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace pelk
