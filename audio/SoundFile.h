#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pelk::audio {

// One sound file decoded with libsndfile into mono 16-bit samples. A file that
// is missing, damaged, truncated or empty leaves no samples and says why.
class SoundFile {
public:
    explicit SoundFile(const std::string& path);

    bool ok() const { return !samples_.empty(); }
    const std::string& error() const { return error_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    int sampleRate_ = 0;
    std::vector<std::int16_t> samples_;
    std::string error_;
};

}  // namespace pelk::audio
