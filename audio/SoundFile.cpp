#include "audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>

namespace pelk::audio {

namespace {

// Longer than any sound of the game by far; a header claiming more is garbage.
const sf_count_t kMaxFrames = 60 * 192000;

}  // namespace

SoundFile::SoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error_ = path + ": " + sf_strerror(nullptr);
        return;
    }
    // libsndfile plays a truncated file up to where it ends and only notes the
    // size its header claimed ("should be") in its log; a cut-off sound is not played.
    char log[2048] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    if (std::string(log).find("should be") != std::string::npos) {
        error_ = path + ": truncated or damaged (its header does not match its length)";
    } else if (info.frames <= 0 || info.channels <= 0) {
        error_ = path + ": no samples";
    } else if (info.samplerate < 8000 || info.samplerate > 192000 || info.frames > kMaxFrames ||
               info.channels > 8) {
        error_ = path + ": unusable format";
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
                const float mono = std::clamp(sum / info.channels, -1.0f, 1.0f);
                samples_[frame] = static_cast<std::int16_t>(mono * 32767.0f);
            }
            sampleRate_ = info.samplerate;
        }
    }
    sf_close(file);
}

}  // namespace pelk::audio
