// The courses beyond the shipped ones: the course of the day and the player's own.
#include "app/Game.h"
#include "coursegen/DayCourse.h"
#include "coursegen/DayCourseJob.h"
#include "effects/MyCollision.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/courses/NewCourseSaver.h"
#include "platform/DataPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FolderLock.h"

#include <cmath>
#include <string>

namespace pelk {

void Game::startDayCourse() {
    // Without the piece meshes no course can be proven (setup has said they are missing).
    if (!coursegen::DayCourse::meshesThere()) return;
    const coursegen::CivilDate today = coursegen::DayCourse::today();
    courseSet->offerDay(coursegen::DayCourse::fileName, coursegen::DayCourse::name(today),
                        coursegen::DayCourse::recordKey(today));
    dayJob->start(today);
}

void Game::followDayCourse() {
    std::optional<coursegen::DayCourseJob::Outcome> outcome = dayJob->take();
    if (!outcome) return;
    const std::string date = coursegen::DayCourse::isoText(outcome->date);
    if (!outcome->course) {
        console->say("No course of the day " + date + " could be won.");
        courseSet->dayFailed(CourseSet::dayNotMade);
        return;
    }
    const std::string path = std::string(data::trackFolder) + "/" + coursegen::DayCourse::fileName;
    // A second game in the folder writes nothing: it races the day's file only when it is there.
    if (playerLock->takenByAnother() && !coursegen::DayCourse::holds(path, *outcome->course)) {
        console->say("The course of the day " + date + " is not written: another Zorvel is playing in this folder.");
        courseSet->dayFailed(std::string(CourseSet::dayNotSaved) + "another Zorvel is playing in this folder");
        return;
    }
    std::string why;
    if (!coursegen::DayCourse::store(path, *outcome->course, why)) {
        console->say("The course of the day " + date + " could not be written to " + path + ": " + why);
        courseSet->dayFailed(std::string(CourseSet::dayNotSaved) + why);
        return;
    }
    // Made silently: the start screen and L's list show it.
    courseSet->dayReady(static_cast<std::uint32_t>(std::floor(outcome->course->raceTime)));
    // Chosen while it was being made: brought in now, as Left and Right would.
    if (courseSet->chosenIndex() == courseSet->dayIndex() && myCollision->rules.state == GameState::Start &&
        !controls->editor().editMode) {
        controls->chooseCourse(courseSet->dayIndex());
    }
}

void Game::followSaveAsNew(const GameEvents& events) {
    const std::uint32_t now = controls->ticks();
    for (const GameEvent& event : events) {
        if (event.kind == GameEventKind::SaveAsNewRequested) {
            controls->editorTools().note(newCourseSaver->start(controls->course()), now);
        }
    }
    if (std::optional<std::string> line = newCourseSaver->poll()) controls->editorTools().note(*line, now);
}

}  // namespace pelk
