#pragma once
#include "coursegen/CourseProver.h"
#include "platform/BackgroundJob.h"
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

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
    // The prover the worker uses, given the job's stop flag.
    using ProverFor = std::function<coursegen::CourseProver(const std::atomic<bool>& stop)>;

    // The autopilot proves the course.
    // log (not owned): where the worker's races say what their pieces say.
    explicit CourseGenerationJob(platform::Log& log);
    explicit CourseGenerationJob(ProverFor prover);

    // Starts generating and proving; false (nothing started) while one is running or
    // its outcome has not been taken yet. The job's end abandons a course still being
    // proven (a race stops at its next frame) and waits for the worker.
    bool start(std::uint64_t seed, int pieces);
    // The finished job's outcome, once; nothing while it runs or when there is none.
    std::optional<Outcome> take();
    // Blocks until the course started last is proven or given up; its outcome stays for take().
    void wait();
    bool running() const;

private:
    ProverFor proverFor;
    platform::BackgroundJob<Outcome> job;  // last: its end stops the worker before proverFor goes
};

}  // namespace pelk
