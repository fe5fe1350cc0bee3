#pragma once
// A stereo loop being written: every note, drum and echo that runs past the end
// comes back in at the start, so the last sample leads into the first.
#include <vector>

namespace pelk::musicgen {

// A harmonic of a note: frequency ratio, amplitude, and decay time in seconds (<= 0: held).
struct Partial {
    double ratio, amplitude, decay;
};

// How a note sounds: its harmonics, a smooth attack and release (seconds), and
// vibrato depth (a fraction of the frequency, at 5 Hz, coming in after the attack).
struct Timbre {
    std::vector<Partial> partials;
    double attack, release, vibrato;
};

class LoopMix {
public:
    explicit LoopMix(int length) : dryL_(length), dryR_(length), sendL_(length), sendR_(length) {}

    int length() const { return static_cast<int>(dryL_.size()); }

    // A note on MIDI key `key` from sample `start`, held `hold` samples and then
    // released. pan in [-1, 1]; send is the share that also goes to the echo;
    // cents detunes (for a pad's second voice).
    void addNote(int start, int hold, double key, double gain, double pan, const Timbre& timbre, double send = 0.0,
                 double cents = 0.0);
    // A soft kick: a sine falling from 120 to 48 Hz.
    void addKick(int start, double gain);
    // A short tick of high noise (a closed hat), from the given noise seed.
    void addTick(int start, double gain, double pan, unsigned seed);

    // Dry plus the echoing bus (a ping-pong delay of `delay` samples), scaled so the
    // loudest sample of either channel is peak.
    void finish(int delay, double feedback, double peak, std::vector<double>& left, std::vector<double>& right) const;

private:
    void put(int at, double value, double pan, double send);

    std::vector<double> dryL_, dryR_, sendL_, sendR_;
};

}  // namespace pelk::musicgen
