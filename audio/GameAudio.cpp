/*
 * Opens the default output device and builds the OpenAL sound on it, or a silent one when there is
 * no device, so the caller gets a usable object either way.
 */
#include "audio/GameAudio.h"

#include "audio/AudioDevice.h"
#include "audio/OpenALSound.h"
#include "audio/SilentSound.h"

namespace pelk::audio {

std::unique_ptr<SoundEvents> openGameAudio(platform::Log& log, platform::Log& errors, const std::string& folder,
                                           const std::string& musicFolder) {
    std::unique_ptr<AudioDevice> device = AudioDevice::openDefault();
    if (!device) {
        errors.say("No audio device: the game runs without sound.");
        return std::make_unique<SilentSound>();
    }
    // The sound takes ownership of the device and releases it last.
    return std::make_unique<OpenALSound>(std::move(device), folder, log, musicFolder);
}

}  // namespace pelk::audio
