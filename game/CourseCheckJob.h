#pragma once
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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

    CourseCheckJob() = default;
    // Stops a race still running (at its next frame) and waits for the worker.
    ~CourseCheckJob();
    CourseCheckJob(const CourseCheckJob&) = delete;
    CourseCheckJob& operator=(const CourseCheckJob&) = delete;

    // Starts racing a copy of the course; false (nothing started) while one is running or
    // its verdict has not been taken yet.
    bool start(const Course& course);
    bool running() const;
    // The finished check's verdict, once.
    std::optional<Verdict> take();

    // The race itself, on the calling thread.
    static Verdict check(const Course& course, const std::atomic<bool>* stop = nullptr);
    // "Check: won in 1:02.345" or "Check: ring 3 of 5 not reached (fell off)".
    static std::string describe(const Verdict& verdict);

private:
    std::thread worker;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    bool busy = false;
    std::optional<Verdict> finished;
};

}  // namespace pelk
