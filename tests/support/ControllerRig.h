#pragma once
// The game's controller as the game builds it, without GL or a window: a physics world
// with ground and marble, the referee, the drawn course, scripted keys, cursor and gamepad,
// and the frame times the test gives. It works in the working folder as it finds it and
// draws with the looks it is given: the fixtures around it say which folder and which looks.
// No process-wide value is set. A fixture takes it as a second base, so its tests see
// controls, input, update() and the rest as their own.
#include "game/Controls.h"
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "platform/ConsoleLog.h"
#include "tests/support/ScriptedGamepad.h"
#include "tests/support/ScriptedInput.h"
#include "track/CourseLooks.h"
#include "track/DrawnCourse.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace pelk::test {

class ControllerRig {
public:
    // The course written to PELK_Zorvel/Tracks/1.track before the controller is built:
    // a straight and two rings, best time 5 s.
    static constexpr const char* courseText =
        "straight 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
        "ring 1 0 0 0 0 1 0 0 0 0 1 0 2 1 0 1\n"
        "ring 1 0 0 0 0 1 0 0 0 0 1 0 4 1 0 1\n"
        "besttime 5000\n";

    // Writes courseText to trackPath() in the working folder, then builds the world and a
    // controller for `window` that hands these looks (not owned) to every piece and ring.
    void start(const scene::CourseLooks* looks);
    // The controller, the course's bodies, the referee and the world gone, in that order.
    void stop();

    // One controller update of that frame time, the world a sub-step on since the last.
    void update(std::uint32_t milliseconds = 17);
    // Pressed for one update, then released for one: a one-shot key acts once per press,
    // so the controller must see the release before the same key can act again.
    void tap(std::initializer_list<int> keys, std::uint32_t milliseconds = 200);
    std::string trackPath() const;
    // Deletes every piece and ring and their bodies.
    void clearCourse();
    // A new controller for a window of this size, on the course file as it is now.
    void buildControls(WindowSize size);

    std::string constructionOutput;  // what the controller printed while loading

    ScriptedInput input;
    ScriptedGamepad gamepad;  // unplugged until a test plugs it in
    MarbleStandIn marble;  // the referee's marble: only its model matrix matters
    // What the controller says goes to standard output, as in the game.
    platform::ConsoleLog console;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<RaceRules> rules;  // the race's rules, fresh for every test
    RaceRules* referee = nullptr;
    // The course this test's controller fills.
    DrawnCourse drawn;
    // The window the controller and referee are built for.
    const WindowSize window{1680, 1050};
    std::unique_ptr<Controls> controls;

private:
    const scene::CourseLooks* courseLooks = nullptr;
};

}  // namespace pelk::test
