#include "audio/SoundFile.h"

#include "platform/RegularFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace pelk::audio {

namespace {

// Far beyond any sound of the game: what decodes to more is refused, so a tiny
// compressed file cannot make start-up slow or take hundreds of megabytes.
const int kMaxChannels = 2;
const int kMinRate = 8000;
const int kMaxRate = 48000;
const sf_count_t kMaxSeconds = 10;

}  // namespace

SoundFile::SoundFile(const std::string& path) {
    SF_INFO info{};
    // Opened without blocking: a FIFO in place of a sound must not stop the game.
    int openError = 0;
    std::string why;
    const int fd = platform::openRegularFile(path, openError, why);
    if (fd < 0) {
        error_ = path + ": " + why;
        return;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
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
    } else if (info.channels > kMaxChannels) {
        error_ = path + ": unusable format (" + std::to_string(info.channels) + " channels, at most " +
                 std::to_string(kMaxChannels) + ")";
    } else if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        error_ = path + ": unusable format (" + std::to_string(info.samplerate) + " Hz, " +
                 std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + ")";
    } else if (info.frames > kMaxSeconds * info.samplerate) {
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
