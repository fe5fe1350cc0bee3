#pragma once
#include "platform/BackgroundJob.h"
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace pelk {

// X in the editor: the autopilot races the course as it is being edited, on a worker
// thread in a world of its own, while the game goes on; the verdict comes back as a line.
class CourseCheckJob {
public:
    struct Verdict {
        bool won = false;
        std::uint32_t raceMilliseconds = 0;  // when won
        int missedRing = -1;                 // when not won: the first ring it did not take
        std::size_t rings = 0;
        bool fell = false;                   // reached the ground plane
        bool stalled = false;
    };

    // Starts racing a copy of the course; false (nothing started) while one is running or
    // its verdict has not been taken yet. The job's end stops a race still running (at
    // its next frame) and waits for the worker.
    bool start(const Course& course);
    bool running() const;
    // The finished check's verdict, once.
    std::optional<Verdict> take();
    // Blocks until the check started last has ended; its verdict stays for take().
    void wait();

    // The race itself, on the calling thread.
    static Verdict check(const Course& course, const std::atomic<bool>* stop = nullptr);
    // "Check: won in 1:02.345" or "Check: ring 3 of 5 not reached (fell off)".
    static std::string describe(const Verdict& verdict);

private:
    platform::BackgroundJob<Verdict> job;
};

}  // namespace pelk
