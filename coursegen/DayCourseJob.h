#pragma once
// The course of the day, made and proven on a worker thread while the game goes on: the
// worker races in a world of its own and touches nothing of the game's.
#include "coursegen/DayCourse.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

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
    DayCourseJob();
    explicit DayCourseJob(ProverFor prover);
    // Abandons a course still being proven and waits for the worker.
    ~DayCourseJob();
    DayCourseJob(const DayCourseJob&) = delete;
    DayCourseJob& operator=(const DayCourseJob&) = delete;

    // Starts making date's course; false (nothing started) while one is running or its
    // outcome has not been taken yet.
    bool start(const CivilDate& date);
    // The finished job's outcome, once; nothing while it runs or when there is none.
    std::optional<Outcome> take();

private:
    ProverFor proverFor;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::mutex lock;
    bool running = false;
    std::optional<Outcome> finished;
};

}  // namespace pelk::coursegen
