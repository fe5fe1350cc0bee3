#pragma once
#include <string>
#include <vector>

namespace pelk::musicgen {

// Writes a stereo loop (samples in [-1, 1], soundgen::kSampleRate) as Ogg Vorbis
// through libsndfile at the given quality (0 to 1). libsndfile gives every Ogg
// stream a serial number from the clock; it is replaced with a fixed one so the
// same samples always make the same bytes. Empty on success, else why not.
std::string writeOgg(const std::string& path, const std::vector<double>& left, const std::vector<double>& right,
                     double quality);

}  // namespace pelk::musicgen
