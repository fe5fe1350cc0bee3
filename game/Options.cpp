/*
 * Compares two option sets field by field with exact equality; a field added to Options but not to
 * this chain goes unnoticed, so sets differing only there count as equal.
 */
#include "game/Options.h"

namespace pelk {

bool Options::operator==(const Options& other) const {
    return effectsVolume == other.effectsVolume && musicVolume == other.musicVolume &&
           mouseSensitivity == other.mouseSensitivity && invertVerticalLook == other.invertVerticalLook &&
           camera == other.camera && keepInView == other.keepInView && putBackAfterFall == other.putBackAfterFall &&
           windowWidth == other.windowWidth && windowHeight == other.windowHeight && fullScreen == other.fullScreen &&
           bloom == other.bloom && shadows == other.shadows && frameRate == other.frameRate &&
           keys == other.keys;
}

}  // namespace pelk
