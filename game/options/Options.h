#pragma once
// What the player chose and keeps from run to run (OptionsFile reads and writes it).
#include "game/input/KeyBindings.h"
#include "platform/WindowSize.h"

#include <string>
#include <vector>

namespace pelk {

struct Options {
    enum class Camera { Fixed, Follow };
    enum class FullScreen { AsBuilt, No, Yes };  // AsBuilt: the program's name decides, as before
    // The look against the frame rate on a weak machine. Full is the game's own look.
    enum class Bloom { Full, Half, Off };      // Half: the glow blurred at half the window's resolution
    enum class Shadows { Full, Half, Off };    // the light's depth map at 2048, 1024 texels a side, or none
    enum class FrameRate { VSync, Cap60, Cap30, Unlimited };

    float effectsVolume = 1.0f;     // 0..1, over the sounds' own levels
    float musicVolume = 1.0f;       // 0..1, over the music's level under the effects
    float mouseSensitivity = 1.0f;  // times the mouse look's radians per pixel
    bool invertVerticalLook = false;
    Camera camera = Camera::Fixed;
    bool keepInView = false;        // the fixed camera comes in front of a piece hiding the marble
    bool putBackAfterFall = false;  // a second after the fall notice, without Backspace
    int windowWidth = 1680;
    int windowHeight = 1050;
    FullScreen fullScreen = FullScreen::AsBuilt;
    Bloom bloom = Bloom::Full;
    Shadows shadows = Shadows::Full;
    FrameRate frameRate = FrameRate::VSync;
    KeyBindings keys;  // the race keys, the defaults unless moved

    static constexpr float lowestSensitivity = 0.1f, highestSensitivity = 5.0f;
    // What the file may say; the window opened is bounded by the screen besides (fitToScreen).
    static constexpr int smallestWindow = 320, largestWindow = 16384;
    // A window side is at most this many times the screen's: a few screens' area at most,
    // so a typo in the file never asks for gigabytes of render targets.
    static constexpr int screensPerSide = 2;

    // The size asked for, shrunk (keeping its shape) until each side is within
    // screensPerSide of the screen's; never below smallestWindow. A screen of no size
    // (none known) leaves it as asked.
    static WindowSize fitToScreen(WindowSize asked, WindowSize screen);

    bool operator==(const Options& other) const;
    bool operator!=(const Options& other) const { return !(*this == other); }
};

}  // namespace pelk
