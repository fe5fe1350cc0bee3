#pragma once
// Left Ctrl + N in the editor: the course as edited (or generated) becomes a new course
// of the player's set, once the autopilot has won it on a worker thread (the game goes
// on meanwhile). Its author time is the autopilot's; a course the autopilot cannot win
// is refused, with why, and nothing is written.
#include "game/editor/CourseCheckJob.h"
#include "track/Course.h"

#include <optional>
#include <string>

namespace pelk {

class CourseSet;

class NewCourseSaver {
public:
    // The par written into the new course's file: a generated course's, beatable by a good player.
    static constexpr double parFactor = 1.3;

    // set: where the course goes (not owned); nullptr saves nothing.
    explicit NewCourseSaver(CourseSet* set);

    // Starts the autopilot's race of course; the line to show now.
    std::string start(const Course& course);
    // Once the race has ended: the course saved or refused, and the line saying which.
    std::optional<std::string> poll();
    // Blocks until the race started last has ended; poll() then gives its line.
    void wait() { job.wait(); }
    // The verdict on course, without a thread: the course saved when it was won.
    std::string finish(const Course& course, const CourseCheckJob::Verdict& verdict);

private:
    CourseSet* set;
    CourseCheckJob job;
    Course racing;
};

}  // namespace pelk
