#pragma once
#include "audio/MusicDecoder.h"
#include "platform/Log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelk::audio {

// One music file played endlessly through an OpenAL source: decoded a piece at a
// time into a short queue of buffers that update() tops up, so a track never sits
// in memory whole. A file that cannot be used, at the start or on the way, stays
// silent with one line naming it.
class MusicStream {
public:
    // The OpenAL context must be current while the stream lives.
    // log (not owned): where a track that is silent or stops is said.
    MusicStream(const std::string& path, platform::Log& log);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    bool ok() const { return decoder_.ok(); }
    const std::string& error() const { return decoder_.error(); }

    // Plays (gain above 0) from where it last stopped, or pauses (gain 0).
    void setGain(float gain);
    bool playing() const { return playing_; }
    // Once per frame: refills the buffers played since the last call and
    // restarts a source that ran dry during a long frame.
    void update();

    // Frames per buffer and buffers in the queue: 16 x 1024 frames at 22 kHz is
    // three quarters of a second, longer than any frame the game takes, and one
    // buffer's decoding is a small part of a frame.
    static const int kBufferFrames = 1024;
    static const int kBuffers = 16;

private:
    bool fill(unsigned buffer);
    void stop(const std::string& why);

    MusicDecoder decoder_;
    std::string name_;
    platform::Log* log_;
    unsigned source_ = 0;
    unsigned buffers_[kBuffers] = {};
    std::vector<std::int16_t> chunk_;
    bool queued_ = false, playing_ = false;
};

}  // namespace pelk::audio
