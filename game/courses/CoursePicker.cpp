#include "game/courses/CoursePicker.h"

#include "game/input/ActionPresses.h"
#include "game/ControlsWorld.h"
#include "game/courses/CourseSet.h"
#include "game/RaceFlow.h"
#include "game/race/RaceRules.h"
#include "game/editor/TrackEditor.h"

namespace pelk {

CoursePicker::CoursePicker(const ControlsWorld& world, ActionPresses& keys, RaceFlow& flow, TrackEditor& trackEditor,
                           GameEvents& pending)
    : courses(world.courses),
      referee(world.referee),
      presses(keys),
      raceFlow(flow),
      editor(trackEditor),
      events(pending) {}

void CoursePicker::follow(const GameEvents& happened) {
    // Only a run on the chosen course's own track counts for it (not one on the course
    // still loaded while the course of the day is being made).
    if (!courses || raceFlow.trackPath != courses->trackPath()) return;
    for (const GameEvent& event : happened) {
        if (event.kind == GameEventKind::RaceFinished) courses->recordFinish(event.raceTime);
    }
}

void CoursePicker::chooseKeys(std::uint32_t now, bool paused) {
    const GameState state = referee->state;
    const bool start = state == GameState::Start && !editor.editMode;
    if (!start) {
        showList = false;
        showKeys = false;
    }
    const bool between = state == GameState::Won || state == GameState::Lost || (state == GameState::Playing && paused);
    if (editor.editMode || (!start && !between)) return;
    if (start) {
        if (presses.oneShot(Action::ShowCourseList, now)) {
            showList = !showList;
            showKeys = false;
        }
        if (presses.oneShot(Action::ShowKeys, now)) {
            showKeys = !showKeys;
            showList = false;
        }
        holdStartWhileMade();
    }
    if (!courses || courses->size() < 2) return;
    int steps = 0;
    if (presses.oneShot(Action::PreviousCourse, now)) --steps;
    if (presses.oneShot(Action::NextCourse, now)) ++steps;
    if (steps == 0) return;
    courses->step(steps);
    choose(courses->chosenIndex());
    // From a race's end or its pause, the chosen course's start screen (a paused race
    // left so goes on no more).
    referee->state = GameState::Start;
    holdStartWhileMade();
}

void CoursePicker::holdStartWhileMade() {
    // A course of the day still being made is not raced: Enter and N leave the start screen as it is.
    if (!courses || courses->chosenReady()) return;
    presses.actions.clear(Action::StartRace);
    presses.actions.clear(Action::QuickRestart);
}

bool CoursePicker::choose(std::size_t index) {
    if (!courses || index >= courses->size()) return false;
    courses->choose(index);
    if (!courses->chosenReady()) return true;
    raceFlow.switchTrack(courses->trackPath());
    events.push_back({GameEventKind::CourseChosen});
    return true;
}

}  // namespace pelk
