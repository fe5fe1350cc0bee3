/*
 * Synthesises notes, kicks and ticks sample by sample and sums them into a circular stereo buffer.
 * All of them go through put, which wraps the position, pans the value and splits it between a dry
 * pair and an echo send pair. finish reads those sums without changing them, adds the echo and
 * scales the result, so it belongs after the last sound.
 */
#include "tools/musicgen/LoopMix.h"

#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace pelk::musicgen {

using soundgen::kPi;
using soundgen::kSampleRate;

namespace {

// Key 69 gives 440 Hz, and 12 keys up doubles it: key 81 gives 880 Hz. Fractional keys work too.
double frequencyOf(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }

// Raised-cosine ramp from 0 to 1 over n samples: no corner to click.
double ramp(int i, int n) { return i >= n ? 1.0 : 0.5 - 0.5 * std::cos(kPi * i / n); }

}  // namespace

void LoopMix::put(int at, double value, double pan, double send) {
    // The second modulo handles negative positions: in a loop of 100 samples, -3 lands on 97 and
    // 105 on 5. The length must not be zero.
    const int i = ((at % length()) + length()) % length();
    // Equal power across the field.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    // Pan -1 gives left only and 1 right only; at 0 both sides get about 0.707, whose squares add
    // up to 1.
    const double left = value * std::cos(angle), right = value * std::sin(angle);
    dryL_[i] += left;
    dryR_[i] += right;
    sendL_[i] += send * left;
    sendR_[i] += send * right;
}

void LoopMix::addNote(int start, int hold, double key, double gain, double pan, const Timbre& timbre, double send,
                      double cents) {
    const double base = frequencyOf(key) * std::pow(2.0, cents / 1200.0);
    // At least one sample, because ramp divides by this length.
    const int attack = std::max(1, static_cast<int>(timbre.attack * kSampleRate));
    const int release = std::max(1, static_cast<int>(timbre.release * kSampleRate));
    const int total = hold + release;
    std::vector<double> phases(timbre.partials.size(), 0.0);
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double envelope = gain * ramp(i, attack);
        // Multiplies the attack instead of replacing it, so a note released before its attack is
        // over fades from the level it had reached, without a jump.
        if (i >= hold) envelope *= 1.0 - ramp(i - hold, release);
        const double wobble =
            1.0 + timbre.vibrato * ramp(i, 4 * attack) * std::sin(2.0 * kPi * 5.0 * t);
        double value = 0.0;
        for (size_t p = 0; p < timbre.partials.size(); ++p) {
            const Partial& partial = timbre.partials[p];
            const double frequency = base * partial.ratio * wobble;
            // Nothing above the output's Nyquist limit: it would fold back as a whistle.
            if (frequency >= 0.45 * kSampleRate) continue;
            // Phase is summed step by step because vibrato keeps changing the frequency; computing
            // it from t times the current frequency would make the wave jump.
            phases[p] += 2.0 * kPi * frequency / kSampleRate;
            const double fall = partial.decay > 0 ? std::exp(-t / partial.decay) : 1.0;
            value += partial.amplitude * fall * std::sin(phases[p]);
        }
        put(start + i, envelope * value, pan, send);
    }
}

void LoopMix::addKick(int start, double gain) {
    const int total = static_cast<int>(0.35 * kSampleRate);
    double phase = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch falls quickly: 120 Hz at the start, about 74 Hz after 0.03 s, then close to 48
        // Hz.
        phase += 2.0 * kPi * (48.0 + 72.0 * std::exp(-t / 0.03)) / kSampleRate;
        const double envelope = ramp(i, 40) * std::exp(-t / 0.09) * (1.0 - ramp(i - (total - 400), 400));
        put(start + i, gain * envelope * std::sin(phase), 0.0, 0.0);
    }
}

void LoopMix::addTick(int start, double gain, double pan, unsigned seed) {
    soundgen::Synth noise(seed);
    const int total = static_cast<int>(0.06 * kSampleRate);
    double previous = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double white = noise.noise();
        // The difference of neighbours keeps the top of the noise: a tick, not a hiss.
        const double high = 0.5 * (white - previous);
        previous = white;
        put(start + i, gain * ramp(i, 20) * std::exp(-t / 0.012) * high, pan, 0.15);
    }
}

void LoopMix::finish(int delay, double feedback, double peak, std::vector<double>& left,
                     std::vector<double>& right) const {
    const int n = length();
    // Ping-pong: each repeat crosses to the other side. Run round the loop twice
    // and keep the second lap, whose start already carries the echoes of the end.
    std::vector<double> echoL(n, 0.0), echoR(n, 0.0);
    for (int lap = 0; lap < 2; ++lap) {
        for (int i = 0; i < n; ++i) {
            const int from = ((i - delay) % n + n) % n;
            // A sound sent on the left at sample 0 returns on the right at delay with full send
            // level, on the left at twice the delay times feedback, then on the right times
            // feedback squared.
            const double l = sendR_[from] + feedback * echoR[from];
            const double r = sendL_[from] + feedback * echoL[from];
            echoL[i] = l;
            echoR[i] = r;
        }
    }
    left.assign(n, 0.0);
    right.assign(n, 0.0);
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        left[i] = dryL_[i] + 0.5 * echoL[i];
        right[i] = dryR_[i] + 0.5 * echoR[i];
        largest = std::max({largest, std::fabs(left[i]), std::fabs(right[i])});
    }
    // A silent mix stays all zeros; scaling it would divide by zero.
    if (largest <= 0.0) return;
    for (int i = 0; i < n; ++i) {
        // Both channels share one gain, which keeps the panning. A quiet mix is raised as well:
        // with largest 0.5 and peak 0.9 the gain is 1.8.
        left[i] *= peak / largest;
        right[i] *= peak / largest;
    }
}

}  // namespace pelk::musicgen
