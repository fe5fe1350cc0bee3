#pragma once
// Every sound of the game as samples in [-1, 1] at kSampleRate, each from its own seed.
#include <vector>

namespace pelk::soundgen {

std::vector<double> makeRollingLoop();  // one second that repeats without a seam
std::vector<double> makeChime();
std::vector<double> makeImpact();
std::vector<double> makeFall();
std::vector<double> makeStartCue();
std::vector<double> makeWinJingle();
std::vector<double> makeLoseJingle();

}  // namespace pelk::soundgen
