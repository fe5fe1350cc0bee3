#pragma once
#include <string>
#include <vector>

namespace pelk::soundgen {

// Writes samples in [-1, 1] as a mono 16-bit PCM WAV file at kSampleRate.
bool writeWav(const std::string& path, const std::vector<double>& samples);

}  // namespace pelk::soundgen
