/*
 * Runs autopilot races and parks the first few at a fixed frame until their stop flag is set; a
 * promise per held race tells the waiting test it got there. One mutex guards the frame counts.
 */
#include "tests/support/HeldRaces.h"
#include "tests/support/TestConsole.h"

#include <thread>

namespace pelk::test {

namespace {
}  // namespace

HeldRaces::HeldRaces(int holds) : held(static_cast<std::size_t>(holds)) {}

AutopilotResult HeldRaces::race(const Course& course, const std::atomic<bool>& stop) {
    std::size_t index = 0;
    {
        const std::lock_guard<std::mutex> guard(lock);
        index = raced.size();
        // Claimed at the start, so a race still running shows 0 and a later race that ends first
        // keeps its own place.
        raced.push_back(0);
    }
    AutopilotRace autopilot(course, pelk::testConsole());
    long long seen = 0;
    const AutopilotResult result = autopilot.run(
        60 * 180,
        [&](const AutopilotRace&) {
            if (++seen != heldFrame || index >= held.size()) return;
            held[index].set_value();
            // Not a timed wait: the job's cancel sets the flag this race is handed.
            while (!stop.load()) std::this_thread::yield();
        },
        &stop);
    const std::lock_guard<std::mutex> guard(lock);
    raced[index] = result.frames;
    return result;
}

// A promise gives its future once: a second wait on the same index throws, as does an index past
// the holds.
void HeldRaces::waitUntilHeld(int index) { held.at(static_cast<std::size_t>(index)).get_future().wait(); }

std::vector<long long> HeldRaces::frames() const {
    const std::lock_guard<std::mutex> guard(lock);
    return raced;
}

}  // namespace pelk::test
