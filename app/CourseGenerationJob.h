#pragma once
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace pelk {

// K in the editor: a course generated from a seed and proven winnable by the
// autopilot, on a worker thread, while the game goes on drawing and playing.
// The worker touches nothing of the game's: it races in a world of its own.
class CourseGenerationJob {
public:
    struct Outcome {
        std::uint64_t seed = 0;
        bool proven = false;
        Course course;            // when proven: with the par as its best time
        double raceTime = 0.0;    // when proven: the autopilot's time, ms
    };

    CourseGenerationJob() = default;
    // Abandons a course still being proven and waits for the worker (a race stops at its next frame).
    ~CourseGenerationJob();
    CourseGenerationJob(const CourseGenerationJob&) = delete;
    CourseGenerationJob& operator=(const CourseGenerationJob&) = delete;

    // Starts generating and proving; false (nothing started) while one is running or
    // its outcome has not been taken yet.
    bool start(std::uint64_t seed, int pieces);
    // The finished job's outcome, once; nothing while it runs or when there is none.
    std::optional<Outcome> take();

private:
    void join();

    std::thread worker;
    std::atomic<bool> stop{false};
    std::mutex lock;
    bool running = false;
    std::optional<Outcome> finished;
};

}  // namespace pelk
