#include "audio/SoundFile.h"

#include "audio/AudioFileOpen.h"

#include <algorithm>
#include <cmath>

namespace pelk::audio {

namespace {

// Far beyond any sound of the game: what decodes to more is refused, so a tiny
// compressed file cannot make start-up slow or take hundreds of megabytes.
const sf_count_t kMaxSeconds = 10;

}  // namespace

SoundFile::SoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = openAudioFile(path, info, error_);
    if (!file) return;
    if (info.frames > kMaxSeconds * info.samplerate) {
        error_ = path + ": unusable format (longer than " + std::to_string(kMaxSeconds) + " s)";
    } else {
        std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
        const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
        if (read != info.frames) {
            error_ = path + ": truncated (" + std::to_string(read) + " of " + std::to_string(info.frames) +
                     " frames)";
        } else {
            // Down to mono: every sound plays at the listener, none is placed in space.
            samples_.resize(static_cast<size_t>(read));
            for (size_t frame = 0; frame < samples_.size(); ++frame) {
                float sum = 0;
                for (int c = 0; c < info.channels; ++c) sum += interleaved[frame * info.channels + c];
                // NaN would pass a clamp and its conversion is undefined: a broken sample is silence.
                const float mono = std::isfinite(sum) ? std::clamp(sum / info.channels, -1.0f, 1.0f) : 0.0f;
                samples_[frame] = static_cast<std::int16_t>(mono * 32767.0f);
            }
            sampleRate_ = info.samplerate;
        }
    }
    sf_close(file);
}

}  // namespace pelk::audio
