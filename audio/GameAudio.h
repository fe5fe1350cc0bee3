#pragma once
#include "audio/SoundEvents.h"
#include "platform/Log.h"

#include <memory>
#include <string>

namespace pelk::audio {

// The game's sound: the default output device with every sound of folder and the
// music of musicFolder, or, without a device, silence and one line saying so to errors (the
// error stream: the game's own output stays what it always was). What is silent of the
// files is said to log, which outlives the sound.
std::unique_ptr<SoundEvents> openGameAudio(platform::Log& log, platform::Log& errors,
                                           const std::string& folder = "PELK_Zorvel/Sounds/",
                                           const std::string& musicFolder = "PELK_Zorvel/Music/");

}  // namespace pelk::audio
