/*
 * Runs the search for a winnable course on a BackgroundJob and hands the result back through
 * take(). start() copies the seed and piece count into the worker's function, which fills an
 * Outcome of its own.
 */
#include "app/CourseGenerationJob.h"

#include "coursegen/CourseGenerator.h"
#include "track/TrackFile.h"

#include <utility>

namespace pelk {

CourseGenerationJob::CourseGenerationJob(platform::Log& log)
    : CourseGenerationJob(
          [&log](const std::atomic<bool>& stop) { return coursegen::stoppableAutopilotProver(stop, log); }) {}

CourseGenerationJob::CourseGenerationJob(ProverFor prover) : proverFor(std::move(prover)) {}

bool CourseGenerationJob::start(std::uint64_t seed, int pieces) {
    return job.start([this, seed, pieces](const std::atomic<bool>& stop) {
        Outcome outcome;
        outcome.seed = seed;
        const coursegen::CourseGenerator generator(seed, pieces);
        // The stop flag goes in twice: to the prover that races a course, and to the search over
        // candidates.
        const auto proven =
            coursegen::findProvenCourse(generator, coursegen::defaultCandidateLimit, proverFor(stop), &stop);
        if (proven) {
            outcome.proven = true;
            outcome.raceTime = proven->raceTime;
            // Through the course file's own text, as the game would load it from a file.
            TrackFileData file;
            parseTrack(proven->course.toTrackText(proven->bestTime), file);
            outcome.course = Course::fromTrack(file);
        }
        // Without a proven course the outcome still carries its seed, so the caller can name the
        // one that failed.
        return outcome;
    });
}

std::optional<CourseGenerationJob::Outcome> CourseGenerationJob::take() { return job.take(); }

void CourseGenerationJob::wait() { job.wait(); }

bool CourseGenerationJob::running() const { return job.running(); }

}  // namespace pelk
