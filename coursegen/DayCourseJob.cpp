/*
 * Runs the making of a day's course on a background job, which hands the outcome back through
 * take().
 */
#include "coursegen/DayCourseJob.h"

#include <utility>

namespace pelk::coursegen {

DayCourseJob::DayCourseJob(platform::Log& log)
    : DayCourseJob([&log](const std::atomic<bool>& stop) { return stoppablePlayerNeededProver(stop, log); }) {}

DayCourseJob::DayCourseJob(ProverFor prover) : proverFor(std::move(prover)) {}

bool DayCourseJob::start(const CivilDate& date) {
    return job.start([this, date](const std::atomic<bool>& stop) {
        Outcome outcome;
        outcome.date = date;
        // The flag goes in twice: the prover can abandon a race with it, and the search stops
        // between candidates.
        outcome.course = DayCourse::make(date, proverFor(stop), &stop);
        return outcome;
    });
}

std::optional<DayCourseJob::Outcome> DayCourseJob::take() { return job.take(); }

void DayCourseJob::wait() { job.wait(); }

}  // namespace pelk::coursegen
