#pragma once
#include "game/autopilot/Autopilot.h"
#include "game/Controls.h"
#include "game/race/HandsOff.h"
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "game/Simulation.h"
#include "physics/PhysicsWorld.h"
#include "platform/Log.h"
#include "track/DrawnCourse.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace pelk {

struct Course;

// How an autopilot race ended.
struct AutopilotResult {
    GameState state = GameState::Start;  // Won, Lost or still Playing when it gave up
    bool grounded = false;               // the marble reached the ground plane
    bool stalled = false;                // it stopped and could not go on
    std::uint32_t raceMilliseconds = 0;  // simulated, when the race ended
    long long frames = 0;
    float topSpeed = 0.0f;
    std::vector<int> collectedRings;     // in pickup order
};

// Who holds the keys in a private race: the autopilot, or nobody (Enter, then nothing).
enum class RaceDriver { Autopilot, HandsOff };

// A private race of a course by the autopilot: its own physics world, drawn course,
// race rules and controller (no programs, so no GL and no window), stepped by the one
// simulation step at a steady frame rate (60 Hz unless set): its clocks count only the steps
// it is given. Touches no file and nothing of the game's. What its pieces say (a collision
// mesh that cannot be read) goes to log, which outlives the race.
class AutopilotRace {
public:
    AutopilotRace(const Course& course, platform::Log& log, RaceDriver driver = RaceDriver::Autopilot);
    ~AutopilotRace();
    AutopilotRace(const AutopilotRace&) = delete;
    AutopilotRace& operator=(const AutopilotRace&) = delete;

    // Presses Enter, then drives until the race ends, the marble reaches the ground,
    // stalls for 5 s or frameLimit frames have passed. observe (optional) sees every frame.
    // A set stop flag (optional, from another thread) ends the race at the next frame.
    AutopilotResult run(long long frameLimit = 60 * 180, const std::function<void(const AutopilotRace&)>& observe = {},
                        const std::atomic<bool>* stop = nullptr);

    int framesPerSecond = 60;  // the frames run() steps; the stall is 5 s at any rate

    DrawnCourse drawn;
    PhysicsWorld physics;
    MarbleStandIn marble;
    RaceRules referee;
    Controls controls;
    Autopilot autopilot;
    HandsOff handsOff;
    RaceDriver driver;
    Simulation simulation;
};

}  // namespace pelk
