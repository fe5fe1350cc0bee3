#include "audio/GameAudio.h"

#include "audio/AudioDevice.h"
#include "audio/OpenALSound.h"
#include "audio/SilentSound.h"

#include <cstdio>

namespace pelk::audio {

std::unique_ptr<SoundEvents> openGameAudio(platform::Log& log, const std::string& folder,
                                           const std::string& musicFolder) {
    std::unique_ptr<AudioDevice> device = AudioDevice::openDefault();
    if (!device) {
        // On the error stream: the game's own output stays what it always was.
        std::fprintf(stderr, "No audio device: the game runs without sound.\n");
        return std::make_unique<SilentSound>();
    }
    return std::make_unique<OpenALSound>(std::move(device), folder, log, musicFolder);
}

}  // namespace pelk::audio
