#include "audio/MusicPlayer.h"

#include "audio/SoundTuning.h"

#include <algorithm>

namespace pelk::audio {

const char* const MusicPlayer::kFileNames[2] = {"menu.ogg", "race.ogg"};

MusicPlayer::MusicPlayer(const std::string& folder, platform::Log& log)
    : streams_{MusicStream(folder + kFileNames[Menu], log), MusicStream(folder + kFileNames[Race], log)},
      volume_(tuning::kMusicVolume) {}

void MusicPlayer::screenShown(Screen screen) { wanted_ = screen == Screen::Playing ? Race : Menu; }

void MusicPlayer::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void MusicPlayer::update(float dt) {
    const float step = dt > 0.0f ? dt : 0.0f;
    // The old track fades out before the new one comes in: two keys never overlap.
    bool othersSilent = true;
    for (int t = 0; t < TrackCount; ++t) {
        if (t == wanted_) continue;
        levels_[t] = std::max(0.0f, levels_[t] - step / tuning::kMusicFadeOut);
        othersSilent = othersSilent && levels_[t] == 0.0f;
    }
    if (wanted_ != NoTrack && othersSilent)
        levels_[wanted_] = std::min(1.0f, levels_[wanted_] + step / tuning::kMusicFadeIn);
    for (int t = 0; t < TrackCount; ++t) {
        // Squared: the fade sounds even to the ear rather than hanging at the top.
        streams_[t].setGain(volume_ * levels_[t] * levels_[t]);
        streams_[t].update();
    }
}

}  // namespace pelk::audio
