#pragma once
// Building blocks for the sounds: a fixed-seed noise source (the standard
// distributions differ between library versions, this does not) and decaying
// sine partials.
#include <cstdint>
#include <vector>

namespace pelk::soundgen {

const int kSampleRate = 22050;
const double kPi = 3.14159265358979323846;

class Synth {
public:
    explicit Synth(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}

    // Uniform in [-1, 1).
    double noise();
    // Uniform in [0, 1).
    double uniform();

    // Adds a sine of the given frequency (Hz), amplitude and phase (radians)
    // to samples[start, start + length), its amplitude multiplied by
    // exp(-t / decay) (decay <= 0: no decay) and by a linear attack of attack
    // seconds. Samples past the end wrap to the front when wrap is set, for loops.
    static void addPartial(std::vector<double>& samples, int start, int length, double frequency, double amplitude,
                           double phase, double decay, double attack, bool wrap = false);

private:
    std::uint32_t state_;
};

// Scales so that the largest magnitude is peak.
void normalise(std::vector<double>& samples, double peak);
// Short fades at both ends against clicks.
void fadeEdges(std::vector<double>& samples, double fadeIn, double fadeOut);

}  // namespace pelk::soundgen
