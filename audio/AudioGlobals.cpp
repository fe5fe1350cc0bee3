/*
 * Defines the two shared audio pointers, null until setup assigns them.
 */
#include "audio/AudioGlobals.h"

namespace pelk {

audio::SoundEvents* gameAudio = nullptr;
audio::FallWatch* fallWatch = nullptr;

}  // namespace pelk
