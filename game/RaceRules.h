#pragma once
#include "game/GameEvent.h"

#include <string>
#include <vector>

namespace pelk {

namespace scene {
class SceneObject;
class Ring;
}  // namespace scene

enum class GameState : int { Start = 0, Playing = 1, Won = 2, Lost = 3 };

// The race's rules without any drawing: which rings are taken, when the race ends,
// whether it beat the best time, and the race display's texts. The referee with
// its screens (MyCollision) is these rules plus the pictures.
class RaceRules {
public:
    // The rings are the course's list, read as it is at every check; not owned.
    RaceRules(scene::SceneObject* marble, std::vector<scene::Ring*>* rings);
    virtual ~RaceRules();
    RaceRules(const RaceRules&) = delete;
    RaceRules& operator=(const RaceRules&) = delete;

    // Ring pickup within 1.0 of the marble, in a race only; the race ends on the update after the last ring.
    // Each ring taken and the race's end are reported to takeEvents.
    void checkRace();
    // Marks a race as begun now (the controller resets the marble): reports RaceStarted.
    void beginRace();
    // The race clock does not count these milliseconds (time the world did not race).
    void holdClock(double milliseconds);
    // Appends what happened since the last call, in order, and forgets it.
    void takeEvents(GameEvents& into);
    bool isCollected(int index) const;
    // Milliseconds since the race started (modulo 2^32, so never negative across the wrap).
    double raceMilliseconds() const;
    std::string elapsedTimeText() const;  // empty unless Playing
    std::string bestTimeText(double milliseconds) const;
    std::string ringCountText() const;
    // mm:ss:hh (minutes wrap at 60, hh is hundredths of a second)
    static std::string formatTime(double milliseconds);

    std::vector<int> collectedRings;
    GameState state = GameState::Start;
    std::vector<scene::Ring*>* rings = nullptr;
    scene::SceneObject* marble = nullptr;
    double raceStartTime = 0.0;  // tick count, milliseconds
    double bestTime = 0.0;
    // The last race that ended by the rules (not by the win-screen key): its time and
    // the best time it raced against. Cleared when a race starts.
    bool hasResult = false;
    double resultTime = 0.0;
    double resultBestBefore = 0.0;

private:
    GameEvents pending;
};

}  // namespace pelk
