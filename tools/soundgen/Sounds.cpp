#include "tools/soundgen/Sounds.h"

#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace pelk::soundgen {

namespace {

int samplesOf(double seconds) { return static_cast<int>(seconds * kSampleRate); }

// A note of a few harmonics: {ratio, amplitude, decay} each.
struct Partial {
    double ratio, amplitude, decay;
};

template <size_t N>
void addNote(std::vector<double>& out, double at, double length, double frequency, double gain,
             const Partial (&partials)[N], double attack = 0.004) {
    for (const Partial& p : partials)
        Synth::addPartial(out, samplesOf(at), samplesOf(length), frequency * p.ratio, gain * p.amplitude, 0.0,
                          p.decay, attack);
}

// Two-pole resonator (band pass) run over noise, its centre moved by the caller.
class Resonator {
public:
    double run(double input, double centre, double q) {
        const double f = 2.0 * std::sin(kPi * centre / kSampleRate);
        low_ += f * band_;
        const double high = input - low_ - band_ / q;
        band_ += f * high;
        return band_;
    }

private:
    double low_ = 0, band_ = 0;
};

}  // namespace

std::vector<double> makeRollingLoop() {
    // Wood rumble as a sum of whole-hertz partials over exactly one second: the
    // loop's end meets its start with no seam. Strongest around the body
    // resonance near 180 Hz, thinning out towards a light rattle.
    const int length = kSampleRate;
    std::vector<double> out(length, 0.0);
    Synth random(101);
    for (int f = 30; f <= 2500; ++f) {
        const double body = 1.0 + 2.5 * std::exp(-std::pow((f - 180.0) / 90.0, 2.0));
        const double amplitude = body / std::sqrt(static_cast<double>(f)) * (0.5 + random.uniform());
        Synth::addPartial(out, 0, length, f, amplitude, random.uniform() * 2.0 * kPi, 0.0, 0.0);
    }
    // The marble's turn: a 5 Hz swell, also whole-hertz.
    for (int i = 0; i < length; ++i) out[i] *= 1.0 + 0.3 * std::sin(2.0 * kPi * 5.0 * i / kSampleRate);
    normalise(out, 1.0);
    // Grain ticks; their tails wrap to the front.
    for (int tick = 0; tick < 11; ++tick) {
        const int at = static_cast<int>(random.uniform() * length);
        const double frequency = 700.0 + 800.0 * random.uniform();
        const double amplitude = 0.15 + 0.2 * random.uniform();
        const double decay = 0.006 + 0.006 * random.uniform();
        Synth::addPartial(out, at, samplesOf(decay * 8), frequency, amplitude, 0.0, decay, 0.0005, true);
    }
    normalise(out, 0.7);
    return out;
}

std::vector<double> makeChime() {
    std::vector<double> out(samplesOf(1.4), 0.0);
    const Partial bell[] = {{1.0, 1.0, 0.9}, {1.003, 0.3, 0.9}, {2.76, 0.35, 0.35}, {5.40, 0.18, 0.15}, {8.93, 0.08, 0.08}};
    addNote(out, 0.0, 1.4, 880.0, 1.0, bell, 0.003);
    fadeEdges(out, 0.0, 0.05);
    normalise(out, 0.8);
    return out;
}

std::vector<double> makeImpact() {
    std::vector<double> out(samplesOf(0.45), 0.0);
    const Partial knock[] = {{1.0, 1.0, 0.07}, {2.0, 0.4, 0.04}, {4.53, 0.5, 0.025}, {12.3, 0.25, 0.012}};
    addNote(out, 0.0, 0.45, 95.0, 1.0, knock, 0.002);
    // The crack of the hit: a few milliseconds of softened noise.
    Synth random(303);
    double smooth = 0.0;
    for (int i = 0; i < samplesOf(0.03); ++i) {
        smooth += 0.35 * (random.noise() - smooth);
        out[i] += 0.5 * smooth * std::exp(-static_cast<double>(i) / samplesOf(0.004));
    }
    fadeEdges(out, 0.0, 0.02);
    normalise(out, 0.85);
    return out;
}

std::vector<double> makeFall() {
    // Air rushing past, falling in pitch, with a faint descending whistle.
    const double seconds = 1.6;
    std::vector<double> out(samplesOf(seconds), 0.0);
    Synth random(404);
    Resonator air;
    double phase = 0.0, soft = 0.0;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = t / seconds;
        const double centre = 2400.0 * std::pow(250.0 / 2400.0, progress);
        const double envelope = std::sin(0.5 * kPi * std::min(t / 0.4, 1.0)) * std::pow(1.0 - progress, 1.5);
        phase += 2.0 * kPi * (900.0 * std::pow(300.0 / 900.0, progress)) / kSampleRate;
        // A gentle low pass takes the hiss off the top.
        soft += 0.45 * (air.run(random.noise(), centre, 3.0) - soft);
        out[i] = envelope * (soft + 0.08 * std::sin(phase));
    }
    normalise(out, 0.8);
    return out;
}

std::vector<double> makeStartCue() {
    std::vector<double> out(samplesOf(0.75), 0.0);
    const Partial blip[] = {{1.0, 1.0, 0.09}, {2.0, 0.3, 0.06}, {3.0, 0.15, 0.04}};
    const Partial go[] = {{1.0, 1.0, 0.22}, {2.0, 0.3, 0.12}, {3.0, 0.15, 0.08}};
    addNote(out, 0.0, 0.2, 660.0, 0.8, blip);
    addNote(out, 0.22, 0.53, 1320.0, 1.0, go);
    fadeEdges(out, 0.0, 0.03);
    normalise(out, 0.75);
    return out;
}

std::vector<double> makeWinJingle() {
    // A rising major arpeggio on a marimba-like tone, the top note held.
    std::vector<double> out(samplesOf(1.6), 0.0);
    const Partial marimba[] = {{1.0, 1.0, 0.35}, {2.0, 0.2, 0.2}, {4.0, 0.25, 0.05}};
    const Partial held[] = {{1.0, 1.0, 0.6}, {2.0, 0.2, 0.35}, {4.0, 0.25, 0.05}};
    const double notes[] = {523.25, 659.25, 783.99};
    for (int n = 0; n < 3; ++n) addNote(out, 0.12 * n, 1.6 - 0.12 * n, notes[n], 0.8, marimba);
    addNote(out, 0.36, 1.24, 1046.5, 1.0, held);
    fadeEdges(out, 0.0, 0.05);
    normalise(out, 0.8);
    return out;
}

std::vector<double> makeLoseJingle() {
    // Four notes sliding down a semitone at a time, the last one wavering.
    const double seconds = 1.8;
    std::vector<double> out(samplesOf(seconds), 0.0);
    const double notes[] = {392.0, 369.99, 349.23, 329.63};
    for (int n = 0; n < 4; ++n) {
        const int start = samplesOf(0.3 * n);
        const int end = n < 3 ? samplesOf(0.3 * (n + 1)) + samplesOf(0.1) : static_cast<int>(out.size());
        double phase = 0.0;
        for (int i = start; i < end && i < static_cast<int>(out.size()); ++i) {
            const double t = static_cast<double>(i - start) / kSampleRate;
            const double vibrato = n == 3 ? 1.0 + 0.012 * std::sin(2.0 * kPi * 5.5 * t) : 1.0;
            phase += 2.0 * kPi * notes[n] * vibrato / kSampleRate;
            const double envelope = std::min(t / 0.01, 1.0) * std::exp(-t / (n == 3 ? 0.5 : 0.25));
            out[i] += envelope * (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
        }
    }
    fadeEdges(out, 0.0, 0.05);
    normalise(out, 0.6);
    return out;
}

}  // namespace pelk::soundgen
