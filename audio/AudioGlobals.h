#pragma once

namespace pelk::audio {
class SoundEvents;
class FallWatch;
}  // namespace pelk::audio

namespace pelk {

// The game's sound and the watch for a fall below the course, made and released by
// game setup and teardown.
extern audio::SoundEvents* gameAudio;
extern audio::FallWatch* fallWatch;

}  // namespace pelk
