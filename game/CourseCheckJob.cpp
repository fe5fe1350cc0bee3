/*
 * Races a course with the autopilot on a worker thread and turns the result into a verdict and a
 * line of text. start refuses while a race runs or a verdict waits; take hands the verdict over
 * once and so allows the next start. lock guards busy and finished, while stop is the atomic flag
 * the race watches.
 */
#include "game/CourseCheckJob.h"

#include "game/AutopilotRace.h"

#include <algorithm>
#include <utility>

namespace pelk {

CourseCheckJob::~CourseCheckJob() {
    // Set before the join, which would otherwise wait for the whole race.
    stop = true;
    if (worker.joinable()) worker.join();
}

bool CourseCheckJob::start(const Course& course) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (busy || finished) return false;
        busy = true;
    }
    // Assigning over a joinable std::thread would end the program.
    if (worker.joinable()) worker.join();  // the previous one has ended: its verdict was taken
    stop = false;
    // The course is copied, so the caller's may change or go away.
    worker = std::thread([this, course] {
        Verdict verdict = check(course, &stop);
        const std::lock_guard<std::mutex> guard(lock);
        finished = std::move(verdict);
        busy = false;
    });
    return true;
}

bool CourseCheckJob::running() const {
    const std::lock_guard<std::mutex> guard(lock);
    return busy;
}

std::optional<CourseCheckJob::Verdict> CourseCheckJob::take() {
    const std::lock_guard<std::mutex> guard(lock);
    std::optional<Verdict> verdict = std::move(finished);
    // A moved-from optional still holds a value, which would make start refuse.
    finished.reset();
    return verdict;
}

CourseCheckJob::Verdict CourseCheckJob::check(const Course& course, const std::atomic<bool>* stopFlag) {
    AutopilotRace race(course);
    // 10800 frames: three simulated minutes at 60 Hz.
    const AutopilotResult result = race.run(60 * 180, {}, stopFlag);
    Verdict verdict;
    verdict.rings = course.rings.size();
    verdict.won = result.state == GameState::Won;
    verdict.fell = result.grounded;
    verdict.stalled = result.stalled;
    if (verdict.won) {
        verdict.raceMilliseconds = result.raceMilliseconds;
    } else {
        // Finds the lowest missing index, whatever the pickup order: with 2 and 0 taken, it is 1.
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
        // Rings count from 1 for the reader, so index 1 of 4 reads "ring 2 of 4".
        line = "Check: ring " + std::to_string(verdict.missedRing + 1) + " of " + std::to_string(verdict.rings) +
               " not reached";
    }
    if (verdict.fell) return line + " (fell off)";
    if (verdict.stalled) return line + " (stuck)";
    return line + " (out of time)";
}

}  // namespace pelk
