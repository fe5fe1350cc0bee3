/*
 * Decodes a sound file into 16-bit samples as an endless loop, rewinding inside read() when the
 * last frame is reached. file_ doubles as the state: null means unusable, so when fail() closes it
 * the decoding loop ends and later reads give no more music.
 */
#include "audio/MusicDecoder.h"

#include "audio/AudioFileOpen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pelk::audio {

namespace {

const int kMaxChannels = 2;  // as openAudioFile allows
const int kScratchFrames = 1024;

}  // namespace

MusicDecoder::MusicDecoder(const std::string& path) : path_(path) {
    SF_INFO info{};
    SNDFILE* file = openAudioFile(path, info, error_);
    if (!file) return;
    file_ = file;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    frames_ = info.frames;
}

MusicDecoder::~MusicDecoder() {
    if (file_) sf_close(file_);
}

// Needs an open file. Clearing the pointer also keeps the destructor from closing it twice.
void MusicDecoder::fail(const std::string& why) {
    error_ = path_ + ": " + why;
    sf_close(file_);
    file_ = nullptr;
}

bool MusicDecoder::read(std::int16_t* out, int frames) {
    float scratch[kScratchFrames * kMaxChannels];
    int done = 0;
    while (file_ && done < frames) {
        // Never past the length the header gave: the loop's end is where it says.
        const long long left = frames_ - position_;
        // With 1024 frames asked for and 300 left, this pass takes 300 and the next takes 724 from
        // the start.
        const int want = static_cast<int>(std::min<long long>({frames - done, kScratchFrames, left}));
        const sf_count_t got = want > 0 ? sf_readf_float(file_, scratch, want) : 0;
        for (sf_count_t i = 0; i < got * channels_; ++i) {
            // NaN would pass a clamp and its conversion is undefined: a broken sample is silence.
            const float s = std::isfinite(scratch[i]) ? std::clamp(scratch[i], -1.0f, 1.0f) : 0.0f;
            // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
            out[done * channels_ + i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
        done += static_cast<int>(got);
        position_ += got;
        // Tested before the empty read, so reaching the end is a rewind and not damage. An empty
        // read short of the end must fail, or the loop would never finish.
        if (position_ >= frames_) {
            if (sf_seek(file_, 0, SEEK_SET) != 0) {
                fail("cannot go back to its start");
                break;
            }
            position_ = 0;
        } else if (got == 0) {
            fail("damaged (ends after " + std::to_string(position_) + " of " + std::to_string(frames_) + " frames)");
        }
    }
    // Pads whatever was not decoded. If the file never opened, channels_ is 0 and nothing is
    // written to out.
    std::fill(out + done * channels_, out + frames * channels_, std::int16_t{0});
    return done == frames;
}

}  // namespace pelk::audio
