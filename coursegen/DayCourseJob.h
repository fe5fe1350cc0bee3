#pragma once
// The course of the day, made and proven on a worker thread while the game goes on: the
// worker races in a world of its own and touches nothing of the game's.
#include "coursegen/DayCourse.h"
#include "platform/BackgroundJob.h"

#include <atomic>
#include <functional>
#include <optional>

namespace pelk::coursegen {

class DayCourseJob {
public:
    struct Outcome {
        CivilDate date;
        std::optional<ProvenCourse> course;  // nothing when no candidate was won
    };
    // The prover the worker uses, given the job's stop flag.
    using ProverFor = std::function<CourseProver(const std::atomic<bool>& stop)>;

    // Proves as the shipped courses of a difficulty are (the autopilot wins, a marble
    // left alone does not).
    // log (not owned): where the worker's races say what their pieces say.
    explicit DayCourseJob(platform::Log& log);
    explicit DayCourseJob(ProverFor prover);

    // Starts making date's course; false (nothing started) while one is running or its
    // outcome has not been taken yet. The job's end abandons a course still being
    // proven and waits for the worker.
    bool start(const CivilDate& date);
    // The finished job's outcome, once; nothing while it runs or when there is none.
    std::optional<Outcome> take();
    // Blocks until the course started last is made or given up; its outcome stays for take().
    void wait();

private:
    ProverFor proverFor;
    platform::BackgroundJob<Outcome> job;  // last: its end stops the worker before proverFor goes
};

}  // namespace pelk::coursegen
