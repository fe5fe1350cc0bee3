/*
 * Runs one course search at a time on a worker thread: start claims the job, the worker publishes
 * its outcome under the lock, and take frees the job for another start.
 */
#include "coursegen/DayCourseJob.h"

#include <utility>

namespace pelk::coursegen {

DayCourseJob::DayCourseJob() : DayCourseJob(stoppablePlayerNeededProver) {}

DayCourseJob::DayCourseJob(ProverFor prover) : proverFor(std::move(prover)) {}

DayCourseJob::~DayCourseJob() {
    stop = true;
    if (worker.joinable()) worker.join();
}

bool DayCourseJob::start(const CivilDate& date) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (running || finished) return false;
        running = true;
    }
    if (worker.joinable()) worker.join();  // the previous worker has ended: its outcome was taken
    stop = false;
    worker = std::thread([this, date] {
        Outcome outcome;
        outcome.date = date;
        outcome.course = DayCourse::make(date, proverFor(stop));
        // A stop can arrive after the proof was won; the outcome then carries no course either.
        if (stop) outcome.course.reset();
        const std::lock_guard<std::mutex> guard(lock);
        finished = std::move(outcome);
        running = false;
    });
    return true;
}

std::optional<DayCourseJob::Outcome> DayCourseJob::take() {
    const std::lock_guard<std::mutex> guard(lock);
    std::optional<Outcome> outcome = std::move(finished);
    // A moved-from optional still counts as holding a value, so without this reset start would
    // keep refusing.
    finished.reset();
    return outcome;
}

}  // namespace pelk::coursegen
