#pragma once
// How the events map onto gain and pitch.
#include <algorithm>
#include <cmath>

namespace pelk::audio::tuning {

// A marble resting on a piece presses with m g dt = 1 * 10 / 60 = 0.17 per
// sub-step; rolling into the shipped course's first curve at 5 units a second
// reaches 1. Landing from a drop of 0.5 gives 2.4, a drop of 10 about 15.
constexpr float kImpactThreshold = 1.5f;
// The impulse that plays the impact at full gain.
constexpr float kImpactFull = 8.0f;
// Impacts closer together than this are one (a bounce settling).
constexpr float kImpactGap = 0.06f;
// Race starts closer together than this are one (N held restarts every frame).
constexpr float kStartGap = 0.3f;

// Below this the marble is at rest and the rolling sound is silent.
constexpr float kRollMinSpeed = 0.2f;
// At and above this the rolling sound plays at full gain.
constexpr float kRollFullSpeed = 12.0f;

inline float rollingGain(float speed, bool touching) {
    if (!touching || !(speed > kRollMinSpeed)) return 0.0f;
    return std::min(1.0f, (speed - kRollMinSpeed) / (kRollFullSpeed - kRollMinSpeed));
}

inline float rollingPitch(float speed) { return std::clamp(0.7f + 0.06f * speed, 0.7f, 1.6f); }

inline float impactGain(float impulse) {
    return std::clamp(0.25f + 0.75f * (impulse - kImpactThreshold) / (kImpactFull - kImpactThreshold), 0.25f, 1.0f);
}

// Over one octave from the first ring to the last.
inline float chimePitch(int index, int total) {
    if (total <= 1) return 1.0f;
    const int clamped = std::clamp(index, 0, total - 1);
    return std::pow(2.0f, static_cast<float>(clamped) / static_cast<float>(total - 1));
}

}  // namespace pelk::audio::tuning

namespace pelk::audio::tuning {

// The music under the effects (which peak at full gain): there, not in the way.
constexpr float kMusicVolume = 0.35f;
// A change of track: the old one out, then the new one in (seconds).
constexpr float kMusicFadeOut = 0.6f;
constexpr float kMusicFadeIn = 1.0f;

}  // namespace pelk::audio::tuning
