#pragma once
// Used only inside the audio library, which alone sees libsndfile.
#include <sndfile.h>

#include <string>

namespace pelk::audio {

// Opens a sound or a music file for decoding and refuses what the game cannot play
// or should not trust: not a regular file, damaged, cut off, silent, more than two
// channels, a rate outside 8 to 48 kHz. On refusal returns null and sets `error`
// to one line naming the file; otherwise the caller closes the file.
SNDFILE* openAudioFile(const std::string& path, SF_INFO& info, std::string& error);

}  // namespace pelk::audio
