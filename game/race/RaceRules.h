#pragma once
#include "game/race/GameEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelk {

struct DrawnCourse;
namespace scene {
class SceneObject;
}  // namespace scene

enum class GameState : int { Start = 0, Playing = 1, Won = 2, Lost = 3 };

// The race's rules without any drawing: which rings are taken, when the race ends,
// whether it beat the best time, and the race display's texts. The referee's
// screens (MyCollision) only read them, so the rules need no GL context.
class RaceRules {
public:
    // The rings are the drawn course's, read as they are at every check; not owned.
    RaceRules(scene::SceneObject* marble, const DrawnCourse* course);
    virtual ~RaceRules();
    RaceRules(const RaceRules&) = delete;
    RaceRules& operator=(const RaceRules&) = delete;

    // Ring pickup within 1.0 of the marble, in a race only; the race ends on the first check
    // after a sub-step past the last ring. Each ring taken and the race's end are reported
    // to takeEvents.
    void checkRace();
    // Marks a race as begun now (the controller resets the marble): reports RaceStarted.
    void beginRace();
    // The world simulated this many more sub-steps of 1/60 s: the race clock's only source,
    // so a pause, an unraced rest of a long frame or a frozen wall clock count nothing.
    void stepped(std::uint32_t subSteps) { steps += subSteps; }
    // Appends what happened since the last call, in order, and forgets it.
    void takeEvents(GameEvents& into);
    bool isCollected(int index) const;
    // Milliseconds since the race started, counted to the beginning of the sub-step the world
    // last took: a ring touched in a sub-step is stamped with that sub-step's start, as a
    // 60 Hz frame's check reads the clock its frame began at. Whole milliseconds.
    double raceMilliseconds() const;
    // The whole milliseconds in this many sub-steps (as a millisecond tick counter reads them).
    static double subStepMilliseconds(std::uint32_t subSteps);
    std::string elapsedTimeText() const;  // empty unless Playing
    std::string bestTimeText(double milliseconds) const;
    std::string ringCountText() const;
    // mm:ss:hh (minutes wrap at 60, hh is hundredths of a second)
    static std::string formatTime(double milliseconds);

    std::vector<int> collectedRings;
    GameState state = GameState::Start;
    const DrawnCourse* course = nullptr;
    scene::SceneObject* marble = nullptr;
    // Sub-steps simulated so far and at the race's start, modulo 2^32.
    std::uint32_t steps = 0;
    std::uint32_t raceStartStep = 0;
    double bestTime = 0.0;
    // The last race that ended by the rules (not by the win-screen key): its time and
    // the best time it raced against. Cleared when a race starts.
    bool hasResult = false;
    double resultTime = 0.0;
    double resultBestBefore = 0.0;

private:
    GameEvents pending;
    std::uint32_t lastRingStep = 0;  // the clock when the last ring was taken
};

}  // namespace pelk
