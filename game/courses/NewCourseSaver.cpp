/*
 * Takes an edited course through an autopilot race to a saved entry: start hands it to the job and
 * keeps a copy, poll collects the verdict, and finish saves or refuses. Calling finish directly
 * skips the job.
 */
#include "game/courses/NewCourseSaver.h"

#include "game/courses/CourseSet.h"
#include "game/race/RaceRules.h"

#include <iostream>

namespace pelk {

NewCourseSaver::NewCourseSaver(CourseSet* courses) : set(courses) {}

std::string NewCourseSaver::start(const Course& course) {
    if (!set) return "Not saved: there is no course set";
    if (course.rings.empty()) return "Not saved: the course has no ring";
    if (!job.start(course)) return "A course is still being raced for saving";
    // Copied only once the job has accepted the course; doing it earlier would let a refused
    // second start replace the course whose verdict poll is still to pair with it.
    racing = course;
    return "Saving: the autopilot races the course";
}

std::optional<std::string> NewCourseSaver::poll() {
    std::optional<CourseCheckJob::Verdict> verdict = job.take();
    if (!verdict) return std::nullopt;
    return finish(racing, *verdict);
}

std::string NewCourseSaver::finish(const Course& course, const CourseCheckJob::Verdict& verdict) {
    std::string line;
    if (!set) {
        line = "Not saved: there is no course set";
    } else if (!verdict.won) {
        // Rings are counted from 0 here and from 1 on screen, so missedRing 0 reads "ring 1"; a
        // negative value means no particular ring.
        line = verdict.missedRing >= 0
                   ? "Not saved: the autopilot could not reach ring " + std::to_string(verdict.missedRing + 1)
                   : std::string("Not saved: the autopilot could not finish the course");
    } else {
        Course saved = course;
        // Only the par in the track text is loosened: a race of 20000 ms writes 26000, while the
        // author time passed on stays 20000.
        saved.bestTime = parFactor * static_cast<double>(verdict.raceMilliseconds);
        std::string why;
        const std::optional<std::size_t> index = set->addPlayerCourse(saved.text(), verdict.raceMilliseconds, why);
        if (!index) {
            line = "Not saved: " + why;
        } else {
            const CourseEntry& entry = set->entryAt(*index);
            line = "Saved as " + entry.name + " (" + entry.file + "), author time " +
                   RaceRules::formatTime(verdict.raceMilliseconds);
        }
    }
    std::cout << line << std::endl;
    return line;
}

}  // namespace pelk
