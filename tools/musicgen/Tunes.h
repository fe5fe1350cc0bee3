#pragma once
// The game's music: each tune a seamless stereo loop at soundgen::kSampleRate,
// samples in [-1, 1], made from nothing but this code.
#include <vector>

namespace pelk::musicgen {

struct StereoLoop {
    std::vector<double> left, right;
};

// The start screen and the screens between races: slow and open, 16 bars at 84 beats a minute.
StereoLoop makeMenuLoop();
// While racing: brighter and driving but soft-edged, 24 bars at 120 beats a minute.
StereoLoop makeRaceLoop();

}  // namespace pelk::musicgen
