#pragma once
// The game's controller as the game builds it, without GL or a window: a physics world
// with ground and marble, the referee, the course file PELK_Zorvel/Tracks/1.track in a
// folder of the test's own (the working folder while the test runs, the shipped pieces
// beside it), scripted keys, cursor and gamepad, and the frame times the test gives.
// The controller is given the fixture's own drawn course, looks, physics and window size:
// no process-wide value is set.
#include "game/Controls.h"
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneObject.h"
#include "tests/support/ScriptedGamepad.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/TempFolderTest.h"
#include "track/CourseLooks.h"
#include "track/DrawnCourse.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pelk::test {

inline glm::mat4 placedAt(const glm::vec3& position) { return glm::translate(glm::mat4(1.0f), position); }

// Looks that draw nothing: the controller hands them on to every piece and ring it
// builds, as the game's would, without a GL context to build real ones in. Counts what
// it was asked for.
class NoCourseLooks : public scene::CourseLooks {
public:
    std::unique_ptr<scene::ObjectLook> piece(const std::string&) const override {
        ++piecesAsked;
        return nullptr;
    }
    std::unique_ptr<scene::ObjectLook> ring() const override {
        ++ringsAsked;
        return nullptr;
    }
    mutable int piecesAsked = 0;
    mutable int ringsAsked = 0;
};

class ControllerFixture : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The course written to PELK_Zorvel/Tracks/1.track before the controller is built:
    // a straight and two rings, best time 5 s.
    static const char* const courseText;

    // One controller update of that frame time, the world a sub-step on since the last.
    void update(std::uint32_t milliseconds = 17);
    std::string trackPath() const;
    std::string readTrackText() const;
    // Deletes every piece and ring and their bodies.
    void clearCourse();
    // A new controller for a window of this size, on the course file as it is now.
    void buildControls(WindowSize size);

    std::string constructionOutput;  // what the controller printed while loading

    ScriptedInput input;
    ScriptedGamepad gamepad;  // unplugged until a test plugs it in
    MarbleStandIn marble;
    std::unique_ptr<scene::CourseLooks> looks;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<RaceRules> rules;  // the race's rules, fresh for every test
    RaceRules* referee = nullptr;
    // The course this test's controller fills.
    DrawnCourse drawn;
    // The window the controller and referee are built for.
    const WindowSize window{1680, 1050};
    std::unique_ptr<Controls> controls;

private:
    std::string previousFolder;  // the working folder before SetUp, gone back to after
};

}  // namespace pelk::test
