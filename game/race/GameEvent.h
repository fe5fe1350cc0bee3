#pragma once
#include <vector>

namespace pelk {

// What a step of the game did, in the order it happened, reported only where it
// happened (no ring is taken off a race). Sound, the ghost, saving, the pause, the
// course generator and the display answer to these rather than to fields they would
// have to compare between frames. Each kind has a consumer.
enum class GameEventKind {
    RaceStarted,      // Enter, N, or leaving the editor: marble back at the start, clock at 0
    RingTaken,        // in a race: ring, ordinal and raceTime set
    RaceFinished,     // all rings taken: raceTime, won and newBest set
    WinScreenShown,   // B: the win screen without a race; no time taken, no best time changed
    BestTimeReset,    // C: the best time is the reset time and the best run is void
    CourseReplaced,   // a whole new course in place of the old one: the author's run is of the old one
    CourseRequested,  // K in the editor: someone able to generate a course may answer
    CourseChosen,     // Left / Right on the start screen: another course of the set, with its own best run
    EditorEntered,    // E: a paused race goes on under the editor (leaving it reports RaceStarted)
    MarbleFell,       // dropped below the course's lowest piece while racing
    MuteToggled,
    TextureFiltersChanged,  // F4 or F5: the game sets every texture's filters from the switches
    Paused,           // P in a race: the clock, the world and the sound stop
    Resumed,          // P again, or the paused race was restarted, ended or left for the editor
    MarblePutBack,    // Backspace in a race: the marble at rest at the last ring taken (or the start); the fall watch is ready again
    SaveAsNewRequested,  // Left Ctrl + N in the editor: the course, once the autopilot wins it, joins the set
    ReplayRequested,     // R on the start, win or lose screen: the course's best run is to be watched
};

struct GameEvent {
    GameEventKind kind = GameEventKind::RaceStarted;
    int ring = -1;          // RingTaken: the ring's index in the course
    int ordinal = 0;        // RingTaken: how many rings this race took before it
    double raceTime = 0.0;  // RingTaken, RaceFinished: milliseconds since the race started
    bool won = false;       // RaceFinished: strictly faster than the best time
    bool newBest = false;   // RaceFinished: the race's time is the new best time
};

using GameEvents = std::vector<GameEvent>;

}  // namespace pelk
