/*
 * Runs one course search at a time on a worker. start() claims the job by setting running, the
 * worker trades running for finished, and take() empties finished, so that start() accepts again.
 * The lock guards both fields.
 */
#include "app/CourseGenerationJob.h"

#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "track/TrackFile.h"

namespace pelk {

CourseGenerationJob::~CourseGenerationJob() {
    stop = true;
    join();
}

void CourseGenerationJob::join() {
    if (worker.joinable()) worker.join();
}

bool CourseGenerationJob::start(std::uint64_t seed, int pieces) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (running || finished) return false;
        running = true;
    }
    join();  // the previous worker has ended: its outcome was taken
    stop = false;
    // Assigning over a thread still joinable would terminate the program, hence the join first.
    worker = std::thread([this, seed, pieces] {
        Outcome outcome;
        outcome.seed = seed;
        const coursegen::CourseGenerator generator(seed, pieces);
        const auto proven = coursegen::findProvenCourse(generator, coursegen::defaultCandidateLimit,
                                                        coursegen::stoppableAutopilotProver(stop));
        if (proven && !stop) {
            outcome.proven = true;
            outcome.raceTime = proven->raceTime;
            // Through the course file's own text, as the game would load it from a file.
            TrackFileData file;
            parseTrack(proven->course.toTrackText(proven->bestTime), file);
            outcome.course = Course::fromTrack(file);
        }
        // Both fields change under one lock, so start() cannot slip in between and lose this
        // outcome.
        const std::lock_guard<std::mutex> guard(lock);
        finished = std::move(outcome);
        running = false;
    });
    return true;
}

std::optional<CourseGenerationJob::Outcome> CourseGenerationJob::take() {
    const std::lock_guard<std::mutex> guard(lock);
    std::optional<Outcome> outcome = std::move(finished);
    // A moved-from optional still counts as holding a value: without the reset start() would
    // refuse from then on.
    finished.reset();
    return outcome;
}

}  // namespace pelk
