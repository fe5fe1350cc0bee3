#pragma once
// Autopilot races run in place of a job's own, each held at one frame until the stop
// flag of the job running it is set: a test leaves, or asks for another course, while
// a race is under way, and sees at which frame it ended.
#include "game/autopilot/AutopilotRace.h"

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace pelk::test {

class HeldRaces {
public:
    // Well into the race: Enter and the start are behind it.
    static constexpr long long heldFrame = 10;

    // The first holds races are held; later ones run until stop or their end.
    explicit HeldRaces(int holds);

    // On the worker: course raced by the autopilot, held at heldFrame until stop is set.
    AutopilotResult race(const Course& course, const std::atomic<bool>& stop);
    // Blocks until race index (0 the first) is held.
    void waitUntilHeld(int index);
    // The frames each race ran, in the order they began.
    std::vector<long long> frames() const;

private:
    std::vector<std::promise<void>> held;
    mutable std::mutex lock;
    std::vector<long long> raced;
};

}  // namespace pelk::test
