/*
 * Compares two sets of options and shrinks a requested window to suit the screen.
 */
#include "game/options/Options.h"

#include <algorithm>
#include <cmath>

namespace pelk {

// A new option has to be added here too, or two sets that differ only in it count as equal.
bool Options::operator==(const Options& other) const {
    return effectsVolume == other.effectsVolume && musicVolume == other.musicVolume &&
           mouseSensitivity == other.mouseSensitivity && invertVerticalLook == other.invertVerticalLook &&
           camera == other.camera && keepInView == other.keepInView && putBackAfterFall == other.putBackAfterFall &&
           windowWidth == other.windowWidth && windowHeight == other.windowHeight && fullScreen == other.fullScreen &&
           bloom == other.bloom && shadows == other.shadows && frameRate == other.frameRate &&
           keys == other.keys;
}

WindowSize Options::fitToScreen(WindowSize asked, WindowSize screen) {
    if (screen.width <= 0 || screen.height <= 0 || asked.width <= 0 || asked.height <= 0) return asked;
    const double widest = static_cast<double>(screen.width) * screensPerSide;
    const double tallest = static_cast<double>(screen.height) * screensPerSide;
    // One scale serves both sides, which keeps the shape: 8000x2000 asked on a 1920x1080 screen
    // gives min(1, 0.48, 1.08) = 0.48, so 3840x960.
    const double scale = std::min({1.0, widest / asked.width, tallest / asked.height});
    if (scale >= 1.0) return asked;
    // Rounded, then held within the bound the rounding may cross.
    const auto side = [scale](int length, double most) {
        // The lower bound is applied last and wins over the shape: a side scaled to 75 becomes
        // 320.
        return std::max(smallestWindow, static_cast<int>(std::min(most, std::round(length * scale))));
    };
    return {side(asked.width, widest), side(asked.height, tallest)};
}

}  // namespace pelk
