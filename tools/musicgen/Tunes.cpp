#include "tools/musicgen/Tunes.h"

#include "tools/musicgen/LoopMix.h"
#include "tools/soundgen/Synth.h"

#include <cmath>
#include <vector>

namespace pelk::musicgen {

namespace {

// A chord: its root for the bass and the notes the pad holds and the arpeggio walks (MIDI keys).
struct Chord {
    int root;
    std::vector<int> notes;
};

// A melody note: bar, beat in the bar, length in beats, MIDI key.
struct Note {
    int bar;
    double beat, beats;
    int key;
};

const Timbre kPad{{{1.0, 1.0, 0.0}, {2.0, 0.3, 0.0}, {3.0, 0.12, 0.0}, {4.0, 0.05, 0.0}}, 0.7, 0.9, 0.0};
const Timbre kBass{{{1.0, 1.0, 1.2}, {2.0, 0.5, 0.5}, {3.0, 0.18, 0.25}}, 0.012, 0.08, 0.0};
// A soft mallet: the overtones die long before the fundamental.
const Timbre kBell{{{1.0, 1.0, 0.5}, {2.0, 0.22, 0.18}, {4.0, 0.12, 0.05}}, 0.004, 0.12, 0.0};
const Timbre kFlute{{{1.0, 1.0, 0.0}, {2.0, 0.18, 0.0}, {3.0, 0.06, 0.0}}, 0.06, 0.18, 0.004};

// The pad: every chord note held over the chord, two voices a few cents apart on either side.
void addPad(LoopMix& mix, const std::vector<Chord>& chords, int barsPerChord, int bar, double gain) {
    for (size_t c = 0; c < chords.size(); ++c) {
        const int start = static_cast<int>(c) * barsPerChord * bar;
        for (int key : chords[c].notes) {
            mix.addNote(start, barsPerChord * bar, key, gain, -0.6, kPad, 0.0, -4.0);
            mix.addNote(start, barsPerChord * bar, key, gain, 0.6, kPad, 0.0, 4.0);
        }
    }
}

void addMelody(LoopMix& mix, const std::vector<Note>& melody, int bar, int beat, double gain) {
    for (const Note& n : melody) {
        const int start = n.bar * bar + static_cast<int>(std::lround(n.beat * beat));
        mix.addNote(start, static_cast<int>(std::lround(n.beats * beat)) - beat / 8, n.key, gain, 0.15, kFlute, 0.35);
    }
}

}  // namespace

StereoLoop makeMenuLoop() {
    // 84 beats a minute is a whole number of samples per beat, so bars never drift.
    const int beat = soundgen::kSampleRate * 60 / 84;
    const int bar = 4 * beat;
    LoopMix mix(16 * bar);
    // Two bars a chord: Cmaj9 Am7 Fmaj7 G6, then Em7 Am7 Dm7 G7 back into the first.
    const std::vector<Chord> chords = {
        {36, {52, 55, 59, 62}}, {45, {52, 55, 60, 64}}, {41, {52, 57, 60, 64}}, {43, {50, 55, 59, 64}},
        {40, {52, 55, 59, 62}}, {45, {52, 55, 60, 64}}, {38, {53, 57, 60, 62}}, {43, {53, 55, 59, 62}},
    };
    addPad(mix, chords, 2, bar, 0.09);
    for (size_t c = 0; c < chords.size(); ++c) {
        const int start = static_cast<int>(c) * 2 * bar;
        // Bass on the first and the third beat, an octave lower, the fifth on the way.
        for (int b = 0; b < 2; ++b) {
            mix.addNote(start + b * bar, 2 * beat - 200, chords[c].root, 0.42, 0.0, kBass);
            mix.addNote(start + b * bar + 2 * beat, 2 * beat - 200, chords[c].root + (b == 0 ? 7 : 0), 0.34, 0.0,
                        kBass);
        }
        // Eighths up and down the chord an octave higher, drifting left and right.
        const std::vector<int>& n = chords[c].notes;
        const int walk[8] = {n[0], n[1], n[2], n[3], n[2] + 12, n[3], n[2], n[1]};
        for (int e = 0; e < 16; ++e) {
            const int key = walk[e % 8] + 12;
            const double pan = 0.35 * std::sin(e * 0.7);
            mix.addNote(start + e * beat / 2, beat / 2, key, e % 4 == 0 ? 0.16 : 0.11, pan, kBell, 0.4);
        }
    }
    // The tune comes in for the second half only and leaves it at rest before the loop returns.
    const std::vector<Note> melody = {
        {8, 0, 2, 76},    {8, 2, 1, 74},  {8, 3, 1, 71},  {9, 0, 3, 67},   {10, 0, 2, 72}, {10, 2, 1, 76},
        {10, 3, 1, 79},   {11, 0, 3, 76}, {12, 0, 2, 77}, {12, 2, 1, 76},  {12, 3, 1, 74}, {13, 0, 3, 69},
        {14, 0, 1, 74},   {14, 1, 1, 72}, {14, 2, 2, 74}, {15, 0, 2.5, 71},
    };
    addMelody(mix, melody, bar, beat, 0.2);
    StereoLoop loop;
    mix.finish(3 * beat / 4, 0.35, 0.8, loop.left, loop.right);
    return loop;
}

StereoLoop makeRaceLoop() {
    const int beat = soundgen::kSampleRate * 60 / 120;
    const int bar = 4 * beat;
    LoopMix mix(24 * bar);
    const Chord am{45, {57, 60, 64}}, f{41, {57, 60, 65}}, c{36, {55, 60, 64}}, g{43, {55, 59, 62}};
    const Chord dm{38, {57, 62, 65}}, em{40, {55, 59, 64}}, esus{40, {57, 59, 64}}, e{40, {56, 59, 64}};
    // Am F C G four times, then a turn through Dm and E that leads back to Am.
    std::vector<Chord> chords;
    for (int i = 0; i < 4; ++i) chords.insert(chords.end(), {am, f, c, g});
    chords.insert(chords.end(), {dm, am, f, c, dm, em, esus, e});
    addPad(mix, chords, 1, bar, 0.07);
    for (size_t i = 0; i < chords.size(); ++i) {
        const int start = static_cast<int>(i) * bar;
        const Chord& chord = chords[i];
        // Bass in eighths, the octave on the off-beats, a little softer.
        for (int e8 = 0; e8 < 8; ++e8) {
            const int key = chord.root + (e8 % 2 == 1 && e8 != 7 ? 12 : 0);
            mix.addNote(start + e8 * beat / 2, beat / 2 - 300, key, e8 % 2 == 0 ? 0.34 : 0.22, 0.0, kBass);
        }
        // Sixteenths up through the chord, the top note an octave higher.
        const std::vector<int>& n = chord.notes;
        const int walk[8] = {n[0] + 12, n[1] + 12, n[2] + 12, n[0] + 24, n[2] + 12, n[1] + 12, n[2] + 12, n[1] + 12};
        for (int s = 0; s < 16; ++s) {
            const double pan = s % 2 == 0 ? -0.3 : 0.3;
            mix.addNote(start + s * beat / 4, beat / 4, walk[s % 8], s % 4 == 0 ? 0.12 : 0.08, pan, kBell, 0.3);
        }
        // Kick on one and three, a quiet hat on the off-beats; the turn holds the kick back
        // for four bars to breathe.
        const bool turn = i >= 16 && i < 20;
        for (int b = 0; b < 4; ++b) {
            if (!turn && b % 2 == 0) mix.addKick(start + b * beat, 0.5);
            mix.addTick(start + b * beat + beat / 2, 0.12, 0.35, static_cast<unsigned>(i * 4 + b + 1));
        }
    }
    // A tune over the second round of the progression, another over the turn.
    const std::vector<Note> melody = {
        {8, 0, 1, 69},    {8, 1, 1, 72},    {8, 2, 1.5, 76},  {8, 3.5, 0.5, 74}, {9, 0, 2, 72},   {9, 2, 2, 69},
        {10, 0, 1, 67},   {10, 1, 1, 72},   {10, 2, 1, 76},   {10, 3, 1, 79},    {11, 0, 3, 74},  {11, 3, 1, 71},
        {12, 0, 1, 69},   {12, 1, 1, 72},   {12, 2, 1, 76},   {12, 3, 1, 81},    {13, 0, 1.5, 79}, {13, 1.5, 0.5, 77},
        {13, 2, 2, 76},   {14, 0, 1, 76},   {14, 1, 1, 74},   {14, 2, 2, 72},    {15, 0, 2, 71},  {15, 2, 2, 74},
        {16, 0, 3, 77},   {17, 0, 3, 76},   {18, 0, 2, 72},   {18, 2, 2, 76},    {19, 0, 4, 79},  {20, 0, 3, 77},
        {21, 0, 3, 76},   {22, 0, 2, 76},   {22, 2, 2, 74},   {23, 0, 3, 71},
    };
    addMelody(mix, melody, bar, beat, 0.17);
    StereoLoop loop;
    mix.finish(3 * beat / 4, 0.3, 0.8, loop.left, loop.right);
    return loop;
}

}  // namespace pelk::musicgen
