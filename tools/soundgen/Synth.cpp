/*
 * Supplies repeatable pseudo-random numbers and mixes sine partials into a buffer the caller has
 * already sized. Partials add to what the buffer holds, so a sound is built up by repeated calls
 * and then scaled or faded in place. Only the random numbers depend on the object's state, so
 * their order of use affects the result.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace pelk::soundgen {

double Synth::uniform() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits over 2^24: the largest result is 16777215 / 16777216, just below 1.
    return static_cast<double>(state_ >> 8) / 16777216.0;
}

double Synth::noise() { return uniform() * 2.0 - 1.0; }

void Synth::addPartial(std::vector<double>& samples, int start, int length, double frequency, double amplitude,
                       double phase, double decay, double attack, bool wrap) {
    const int size = static_cast<int>(samples.size());
    // A rotating phasor: one complex product per sample instead of a sine.
    const double step = 2.0 * kPi * frequency / kSampleRate;
    const double stepRe = std::cos(step), stepIm = std::sin(step);
    double re = std::cos(phase), im = std::sin(phase);
    // The factor for one sample. With a decay of 0.5 s, 11025 multiplications bring the envelope
    // down to 1/e.
    const double fall = decay > 0 ? std::exp(-1.0 / (decay * kSampleRate)) : 1.0;
    const int attackSamples = static_cast<int>(attack * kSampleRate);
    double envelope = amplitude;
    for (int i = 0; i < length; ++i) {
        int at = start + i;
        if (at >= size) {
            if (!wrap) break;
            // In a loop of 100 samples, a partial starting at 95 puts its sample 7 at 102 % 100 =
            // 2.
            at %= size;
        }
        double gain = envelope;
        // The ramp starts at exactly zero. An attack of 0.004 s lasts 88 samples, and one shorter
        // than a sample skips the ramp and its division.
        if (i < attackSamples) gain *= static_cast<double>(i) / attackSamples;
        samples[at] += gain * im;
        // Kept apart because the next line still needs the old re.
        const double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
        envelope *= fall;
        if ((i & 1023) == 1023) {
            // Keep the phasor on the unit circle over long loops.
            const double norm = std::sqrt(re * re + im * im);
            re /= norm;
            im /= norm;
        }
    }
}

void normalise(std::vector<double>& samples, double peak) {
    double largest = 0;
    for (double s : samples) largest = std::max(largest, std::fabs(s));
    // An empty or silent buffer stays as it is, which avoids dividing by zero.
    if (largest <= 0) return;
    for (double& s : samples) s *= peak / largest;
}

void fadeEdges(std::vector<double>& samples, double fadeIn, double fadeOut) {
    const int size = static_cast<int>(samples.size());
    const int in = std::min(size, static_cast<int>(fadeIn * kSampleRate));
    const int out = std::min(size, static_cast<int>(fadeOut * kSampleRate));
    for (int i = 0; i < in; ++i) samples[i] *= static_cast<double>(i) / in;
    // Counts back from the end, so the very last sample becomes zero.
    for (int i = 0; i < out; ++i) samples[size - 1 - i] *= static_cast<double>(i) / out;
}

}  // namespace pelk::soundgen
