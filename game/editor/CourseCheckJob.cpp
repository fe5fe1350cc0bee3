/*
 * Races a course with the autopilot and turns the outcome into a verdict and a line of text. start
 * hands check to the background job, take gives the finished verdict back, and describe puts it
 * into words. check can also be called directly, without a worker or a stop flag.
 */
#include "game/editor/CourseCheckJob.h"

#include "game/autopilot/AutopilotRace.h"

#include <algorithm>
#include <utility>

namespace pelk {

bool CourseCheckJob::start(const Course& course) {
    // Captured by value, so the worker races its own copy while the editor goes on changing the
    // course.
    return job.start([course](const std::atomic<bool>& stop) { return check(course, &stop); });
}

bool CourseCheckJob::running() const { return job.running(); }

std::optional<CourseCheckJob::Verdict> CourseCheckJob::take() { return job.take(); }

void CourseCheckJob::wait() { job.wait(); }

CourseCheckJob::Verdict CourseCheckJob::check(const Course& course, const std::atomic<bool>* stopFlag) {
    AutopilotRace race(course);
    const AutopilotResult result = race.run(60 * 180, {}, stopFlag);
    Verdict verdict;
    verdict.rings = course.rings.size();
    verdict.won = result.state == GameState::Won;
    verdict.fell = result.grounded;
    verdict.stalled = result.stalled;
    if (verdict.won) {
        verdict.raceMilliseconds = result.raceMilliseconds;
    } else {
        // Finds the lowest index absent from collectedRings: with 0, 1 and 3 taken, missedRing is
        // 2. It stays -1 when no ring is missing but the race was not won.
        for (std::size_t ring = 0; ring < verdict.rings; ++ring) {
            const int index = static_cast<int>(ring);
            const auto& taken = result.collectedRings;
            if (std::find(taken.begin(), taken.end(), index) == taken.end()) {
                verdict.missedRing = index;
                break;
            }
        }
    }
    return verdict;
}

std::string CourseCheckJob::describe(const Verdict& verdict) {
    if (verdict.won) return "Check: won in " + RaceRules::formatTime(verdict.raceMilliseconds);
    std::string line = "Check: not won";
    if (verdict.missedRing >= 0) {
        line = "Check: ring " + std::to_string(verdict.missedRing + 1) + " of " + std::to_string(verdict.rings) +
               " not reached";
    }
    // A fall is named before a stall; with neither flag set the line ends as out of time.
    if (verdict.fell) return line + " (fell off)";
    if (verdict.stalled) return line + " (stuck)";
    return line + " (out of time)";
}

}  // namespace pelk
