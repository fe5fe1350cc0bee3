#pragma once
// The choice of course from the set: on the start screen, and on the win and lose screens
// and over a paused race, Left and Right (the gamepad's d-pad) bring the previous or next
// course in at once and show its start screen, so that Enter races it as any course;
// every finished run (won or lost) stores the chosen course's record and medal. L and H
// show the course list and the keys.
#include "game/race/GameEvent.h"

#include <cstddef>
#include <cstdint>

namespace pelk {

class ActionPresses;
class CourseSet;
class RaceFlow;
class RaceRules;
class TrackEditor;
struct ControlsWorld;

class CoursePicker {
public:
    CoursePicker(const ControlsWorld& world, ActionPresses& presses, RaceFlow& raceFlow, TrackEditor& editor,
                 GameEvents& events);

    // The step's events: a finished run (RaceFinished, won or lost) on the chosen course's
    // own track is offered to its record and medal, when it beats them (the track's best
    // time decides only won or lost). B's win screen runs nothing and is no record.
    void follow(const GameEvents& happened);
    // Left and Right on the start, win and lose screens and over a paused race (paused);
    // L and H on the start screen only.
    void chooseKeys(std::uint32_t now, bool paused);
    // Brings in course index of the set (as Left and Right do); false without a set. A course
    // of the day still being made is chosen but not brought in: choose it again once made.
    bool choose(std::size_t index);

    // The set chosen from (not owned), or none: the world's track is the only course.
    CourseSet* courseSet() const { return courses; }

    // Shown over the start screen until the next key of these or the race starts.
    bool showList = false;
    bool showKeys = false;

private:
    void holdStartWhileMade();

    CourseSet* courses;
    RaceRules* referee;
    ActionPresses& presses;
    RaceFlow& raceFlow;
    TrackEditor& editor;
    GameEvents& events;
};

}  // namespace pelk
