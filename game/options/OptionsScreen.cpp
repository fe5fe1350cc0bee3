/*
 * Turns key presses into edits of an Options value and builds the text that shows it. update()
 * notes the key edges, then takes one of three paths: closed, waiting for a race key, or open for
 * choosing. The open paths edit the caller's Options in place through change() or bind(). The line
 * number ties the parts together: the cases of change() and the order of values in lines() must
 * agree, and the race keys start at firstKeyLine.
 */
#include "game/options/OptionsScreen.h"

#include "game/input/Input.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace pelk {

namespace {

// The header writes this count out as 7 for down, and down[i] belongs to screenKeys[i], so a new
// key needs both changed.
constexpr int screenKeyCount = 7;
const int screenKeys[screenKeyCount] = {GLFW_KEY_O,    GLFW_KEY_ESCAPE, GLFW_KEY_UP,   GLFW_KEY_DOWN,
                                        GLFW_KEY_LEFT, GLFW_KEY_RIGHT,  GLFW_KEY_ENTER};

// A level in tenths, so repeated steps land on round values.
float stepped(float value, int step, float low, float high) {
    // Rounding before the step removes float drift and snaps values between tenths: 0.75 becomes 8
    // tenths, so Right gives 0.9 and Left 0.7.
    const float tenths = std::round(value * 10.0f) + static_cast<float>(step);
    return std::clamp(tenths / 10.0f, low, high);
}

// Rounded, not cut off, so a product just under a whole number does not show one percent too
// little.
std::string percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%"; }

const char* onOff(bool value) { return value ? "on" : "off"; }

// Left and Right go round a setting's values.
template <typename Enum>
void cycle(Enum& value, int count, int step) {
    // Left adds count - 1 because % of a negative number is negative in C++. With 3 values, Left
    // from 0 gives (0 + 2) % 3 = 2. The enum's values must run from 0 to count - 1.
    value = static_cast<Enum>((static_cast<int>(value) + (step > 0 ? 1 : count - 1)) % count);
}

// Indexed by the enum's number, so these three lists must keep the enums' order and the counts
// that change() gives cycle().
const char* const bloomNames[] = {"full", "half resolution", "off"};
const char* const shadowNames[] = {"full", "half", "off"};
const char* const frameRateNames[] = {"vsync", "at most 60", "at most 30", "unlimited"};

}  // namespace

// Must stay sorted by rising area: the search in change() relies on it.
const int OptionsScreen::windowSizes[][2] = {{1024, 640}, {1280, 800}, {1440, 900}, {1680, 1050}, {1920, 1200}, {2560, 1600}};

OptionsScreen::OptionsScreen(Input* input) : keys(input), capture(screenKeys, screenKeyCount) {}

std::vector<int> OptionsScreen::ownKeys() { return {std::begin(screenKeys), std::end(screenKeys)}; }

// Also stores the key's state for the next frame, so ask once per key and frame: a second call can
// miss a press seen only through isHeld(). A key outside screenKeys is never pressed.
bool OptionsScreen::pressed(const KeyFrame& frame, int key) {
    for (int i = 0; i < screenKeyCount; ++i) {
        if (screenKeys[i] != key) continue;
        // A press begun in the frame counts, held still or not; so does a key that reads
        // held now and did not last frame.
        const bool edge = frame.pressed(key) || (frame.isHeld(key) && !down[i]);
        down[i] = frame.isHeld(key);
        return edge;
    }
    return false;
}

bool OptionsScreen::update(bool mayOpen, Options& edited) {
    // Without an input an empty frame stands in.
    const KeyFrame frame = keys ? keys->keys() : KeyFrame{};
    const auto pressed = [&](int key) { return this->pressed(frame, key); };
    // Every key is noted every frame, so a key held while the screen opens acts only when
    // pressed again. Closed, the screen takes only O: the frame's other presses are the game's.
    const bool o = pressed(GLFW_KEY_O), escape = pressed(GLFW_KEY_ESCAPE);
    const bool up = pressed(GLFW_KEY_UP), downKey = pressed(GLFW_KEY_DOWN);
    const bool left = pressed(GLFW_KEY_LEFT), right = pressed(GLFW_KEY_RIGHT);
    if (!shown) {
        if (o && mayOpen) {
            shown = true;
            line = 0;
            message.clear();
        }
        return false;
    }
    // Enter is noted only while the screen is open: closed, it is the game's (it starts the race).
    const bool enter = pressed(GLFW_KEY_ENTER);
    // This path returns before the arrows are handled, so line cannot move while a key is awaited;
    // bind() depends on that. O does not close the screen here either.
    if (capture.waiting()) {
        // The screen's own keys, read above, are answers too (each the game's, so refused).
        const bool own[screenKeyCount] = {o, escape, up, downKey, left, right, enter};
        int key = GLFW_KEY_UNKNOWN;
        // Runs backwards so the earliest key in the table wins: Up and Left together give Up.
        for (int i = screenKeyCount - 1; i >= 0; --i) {
            if (own[i]) key = screenKeys[i];
        }
        if (escape) key = GLFW_KEY_ESCAPE;  // cancels, whatever else came with it
        // The capture is asked only when none of the screen's own keys was pressed.
        if (key == GLFW_KEY_UNKNOWN) key = capture.next(frame);
        if (key == GLFW_KEY_ESCAPE) {
            capture.stop();
            message.clear();
        } else if (key != GLFW_KEY_UNKNOWN) {
            bind(edited, key);
        }
        return false;
    }
    if (enter && line >= firstKeyLine) {
        capture.start(frame);
        message.clear();
        return false;
    }
    // Closing comes before the arrows, so an arrow pressed in the same frame changes nothing.
    if (o || escape) {
        shown = false;
        return true;
    }
    if (up || downKey) message.clear();
    if (up) line = (line + optionCount - 1) % optionCount;
    if (downKey) line = (line + 1) % optionCount;
    // Left and Right together do nothing. The line is the one just moved to, and on a race key's
    // line change() falls through to its default.
    if (left != right) change(edited, line, right ? 1 : -1);
    return false;
}

// Needs line at or past firstKeyLine, which holds because update() starts the wait only there.
void OptionsScreen::bind(Options& edited, int key) {
    const int index = line - firstKeyLine;
    // An empty refusal means the key is accepted, and storing it also clears the message of an
    // earlier refused try. A refused key leaves edited untouched.
    message = edited.keys.refusal(index, key);
    if (!message.empty()) return;  // still waiting: another key, or Escape
    edited.keys.keys[static_cast<std::size_t>(index)] = key;
    capture.stop();
}

void OptionsScreen::change(Options& options, int index, int step) {
    switch (index) {
    case 0: options.effectsVolume = stepped(options.effectsVolume, step, 0.0f, 1.0f); break;
    case 1: options.musicVolume = stepped(options.musicVolume, step, 0.0f, 1.0f); break;
    case 2:
        options.mouseSensitivity =
            stepped(options.mouseSensitivity, step, Options::lowestSensitivity, Options::highestSensitivity);
        break;
    case 3: options.invertVerticalLook = !options.invertVerticalLook; break;
    case 4:
        options.camera = options.camera == Options::Camera::Fixed ? Options::Camera::Follow : Options::Camera::Fixed;
        break;
    case 5: options.putBackAfterFall = !options.putBackAfterFall; break;
    case 6: {
        // The next listed size up or down from the present one, listed or not.
        const int area = options.windowWidth * options.windowHeight;
        int at = windowSizeCount;  // the first listed size at least as large
        // Going down the list leaves at on the smallest size that is large enough, or at
        // windowSizeCount when none is.
        for (int i = windowSizeCount - 1; i >= 0; --i) {
            if (windowSizes[i][0] * windowSizes[i][1] >= area) at = i;
        }
        const bool exact = at < windowSizeCount && windowSizes[at][0] == options.windowWidth &&
                           windowSizes[at][1] == options.windowHeight;
        // An unlisted 1366 x 768 has area 1049088, so at is 2: Right takes 1440 x 900 itself, Left
        // 1280 x 800 below it. From an exact match Right must go one further. The clamp stops at
        // both ends instead of wrapping.
        const int next = std::clamp(step > 0 ? (exact ? at + 1 : at) : at - 1, 0, windowSizeCount - 1);
        options.windowWidth = windowSizes[next][0];
        options.windowHeight = windowSizes[next][1];
        break;
    }
    case 7: {
        // The stepping order is spelled out here, so it does not depend on the enum's numbers.
        // Left from AsBuilt gives (0 + 2) % 3, which is Yes.
        const Options::FullScreen order[] = {Options::FullScreen::AsBuilt, Options::FullScreen::No, Options::FullScreen::Yes};
        int at = 0;
        for (int i = 0; i < 3; ++i) {
            if (order[i] == options.fullScreen) at = i;
        }
        options.fullScreen = order[(at + (step > 0 ? 1 : 2)) % 3];
        break;
    }
    case 8: options.keepInView = !options.keepInView; break;
    case 9: cycle(options.bloom, 3, step); break;
    case 10: cycle(options.shadows, 3, step); break;
    case 11: cycle(options.frameRate, 4, step); break;
    default: break;
    }
}

std::vector<std::string> OptionsScreen::lines(const Options& options) const {
    char sensitivity[16];
    // Printed as two integers, so the decimal sign does not follow the locale: 1.3 becomes 13,
    // then 1 and 3.
    std::snprintf(sensitivity, sizeof sensitivity, "%d.%d", static_cast<int>(std::lround(options.mouseSensitivity * 10.0f)) / 10,
                  static_cast<int>(std::lround(options.mouseSensitivity * 10.0f)) % 10);
    // Entry i describes what case i of change() edits; a new option has to go into both at the
    // same place and raise firstKeyLine.
    const std::string values[firstKeyLine] = {
        "Effects volume: " + percent(options.effectsVolume),
        "Music volume: " + percent(options.musicVolume),
        std::string("Mouse sensitivity: ") + sensitivity,
        std::string("Invert vertical look: ") + onOff(options.invertVerticalLook),
        std::string("Camera: ") + (options.camera == Options::Camera::Follow ? "follow" : "fixed"),
        std::string("Put back after a fall: ") + onOff(options.putBackAfterFall),
        "Window size: " + std::to_string(options.windowWidth) + " x " + std::to_string(options.windowHeight),
        std::string("Full screen: ") +
            (options.fullScreen == Options::FullScreen::AsBuilt ? "as installed"
             : options.fullScreen == Options::FullScreen::Yes   ? "on"
                                                                : "off"),
        std::string("Keep marble in view: ") + onOff(options.keepInView),
        std::string("Bloom: ") + bloomNames[static_cast<int>(options.bloom)],
        std::string("Shadows: ") + shadowNames[static_cast<int>(options.shadows)],
        std::string("Frame rate: ") + frameRateNames[static_cast<int>(options.frameRate)],
    };
    std::vector<std::string> out{"OPTIONS"};
    for (int i = 0; i < firstKeyLine; ++i) out.push_back((i == line ? "> " : "  ") + values[i]);
    for (int i = 0; i < KeyBindings::count; ++i) {
        const bool chosen = firstKeyLine + i == line;
        out.push_back(std::string(chosen ? "> " : "  ") + KeyBindings::label(i) + ": " +
                      (chosen && capture.waiting() ? std::string("press a key")
                                                   : KeyBindings::keyName(options.keys.keys[static_cast<std::size_t>(i)])));
    }
    out.push_back("Up/Down: choose  Left/Right: change");
    out.push_back("O or Escape: close");
    if (capture.waiting()) {
        out.push_back("Press the new key (Escape: cancel)");
    } else if (line >= firstKeyLine) {
        out.push_back("Enter: choose another key");
    }
    if (!message.empty()) out.push_back(message);
    return out;
}

}  // namespace pelk
