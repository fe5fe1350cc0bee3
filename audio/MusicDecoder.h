#pragma once
#include <cstdint>
#include <string>

struct sf_private_tag;

namespace pelk::audio {

// A music file read with libsndfile a piece at a time, endlessly: at its end it
// starts again from the first frame, so a loop written to join up plays without
// a seam. Only the header is read when it is made; a file that is missing,
// damaged or of an unusable format leaves it unusable, saying why.
class MusicDecoder {
public:
    explicit MusicDecoder(const std::string& path);
    ~MusicDecoder();
    MusicDecoder(const MusicDecoder&) = delete;
    MusicDecoder& operator=(const MusicDecoder&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::string& error() const { return error_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames in one pass through the file.
    long long frames() const { return frames_; }

    // Fills out with the next `frames` interleaved 16-bit frames, going round
    // from the end to the start. When the file turns out to be damaged on the
    // way, the rest is silence, the decoder becomes unusable and this returns false.
    bool read(std::int16_t* out, int frames);

private:
    void fail(const std::string& why);

    sf_private_tag* file_ = nullptr;
    std::string path_, error_;
    int channels_ = 0, sampleRate_ = 0;
    long long frames_ = 0, position_ = 0;
};

}  // namespace pelk::audio
