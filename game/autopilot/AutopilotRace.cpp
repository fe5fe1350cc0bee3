#include "game/autopilot/AutopilotRace.h"

#include "track/Ring.h"
#include "track/TrackFile.h"

#include <algorithm>

namespace pelk {

namespace {

constexpr float groundContactY = -4.75f + 0.05f;
constexpr int stallSeconds = 5;
constexpr float stallSpeed = 0.05f;

// Builds the world before the controller exists: the controller's constructor needs
// the marble's body and the referee.
PhysicsWorld& prepared(PhysicsWorld& world) {
    world.createGroundBody();
    world.createMarbleBody();
    return world;
}

// Its own drawn course, physics and referee; no looks, devices, file or lock.
ControlsWorld privateWorld(DrawnCourse& drawn, PhysicsWorld& physics, RaceRules& referee) {
    ControlsWorld world;
    world.drawn = &drawn;
    world.physicsWorld = &prepared(physics);
    world.referee = &referee;
    return world;
}

}  // namespace

AutopilotRace::AutopilotRace(const Course& course, RaceDriver raceDriver)
    : referee(&marble, &drawn),
      controls(privateWorld(drawn, physics, referee)),
      autopilot(&physics, &referee),
      driver(raceDriver),
      simulation(&controls, &physics, &marble, &referee, nullptr) {
    controls.loadCourse(course);
    // The time to beat does not matter here: any finish counts as a win.
    controls.race().bestTime = 1e12;
    referee.bestTime = controls.race().bestTime;
    if (driver == RaceDriver::HandsOff) {
        controls.setActionSource(&handsOff);
    } else {
        controls.setActionSource(&autopilot);
    }
}

AutopilotRace::~AutopilotRace() = default;

AutopilotResult AutopilotRace::run(long long frameLimit, const std::function<void(const AutopilotRace&)>& observe,
                                   const std::atomic<bool>* stop) {
    AutopilotResult result;
    auto frame = [&] {
        ++result.frames;
        simulation.step(1.0 / framesPerSecond);
        if (observe) observe(*this);
    };

    if (driver == RaceDriver::HandsOff) {
        handsOff.pressStart();
    } else {
        autopilot.pressStart();
    }
    frame();
    int slowFrames = 0;
    while (referee.state == GameState::Playing && result.frames < frameLimit && !(stop && stop->load())) {
        frame();
        const glm::vec3 position(marble.modelMatrix[3]);
        const float speed = physics.marbleBody->getLinearVelocity().length();
        result.topSpeed = std::max(result.topSpeed, speed);
        if (position.y < groundContactY) {
            result.grounded = true;
            break;
        }
        slowFrames = speed < stallSpeed ? slowFrames + 1 : 0;
        if (slowFrames >= stallSeconds * framesPerSecond) {
            result.stalled = true;
            break;
        }
    }
    result.state = referee.state;
    // A finished race's time is the referee's stamp; one given up on, the clock so far.
    const double raced = referee.hasResult ? referee.resultTime : referee.raceMilliseconds();
    result.raceMilliseconds = static_cast<std::uint32_t>(raced);
    result.collectedRings = referee.collectedRings;
    return result;
}

}  // namespace pelk
