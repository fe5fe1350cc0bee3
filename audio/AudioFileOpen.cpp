#include "audio/AudioFileOpen.h"

#include "platform/RegularFile.h"

namespace pelk::audio {

namespace {

const int kMaxChannels = 2;
const int kMinRate = 8000;
const int kMaxRate = 48000;

std::string refusal(const SF_INFO& info, const char* log) {
    // libsndfile plays a truncated file up to where it ends and only notes the
    // size its header claimed ("should be") in its log; a cut-off file is not played.
    if (std::string(log).find("should be") != std::string::npos) {
        return "truncated or damaged (its header does not match its length)";
    }
    // What libsndfile says of an Ogg file whose last page is missing.
    if (info.frames == SF_COUNT_MAX) return "truncated or damaged (its length is unknown)";
    if (info.frames <= 0 || info.channels <= 0) return "no samples";
    if (info.channels > kMaxChannels) {
        return "unusable format (" + std::to_string(info.channels) + " channels, at most " +
               std::to_string(kMaxChannels) + ")";
    }
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        return "unusable format (" + std::to_string(info.samplerate) + " Hz, " + std::to_string(kMinRate) +
               " to " + std::to_string(kMaxRate) + ")";
    }
    return {};
}

}  // namespace

SNDFILE* openAudioFile(const std::string& path, SF_INFO& info, std::string& error) {
    info = SF_INFO{};
    int openError = 0;
    std::string why;
    // Opened without blocking: a FIFO in place of a sound must not stop the game.
    const int fd = platform::openRegularFile(path, openError, why);
    if (fd < 0) {
        error = path + ": " + why;
        return nullptr;
    }
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    char log[2048] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const std::string refused = refusal(info, log);
    if (!refused.empty()) {
        error = path + ": " + refused;
        sf_close(file);
        return nullptr;
    }
    return file;
}

}  // namespace pelk::audio
