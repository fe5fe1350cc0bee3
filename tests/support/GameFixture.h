#pragma once
// The controller's world for tests: the shared programs, a physics world with
// ground and marble, the referee and a Controls built in a private copy of the
// data tree, with scripted input (keys, cursor, gamepad) and the frame times the test gives.
// The controller is given the fixture's own drawn course, looks and physics:
// no process-wide value is set.
#include "effects/GlCourseLooks.h"
#include "game/race/RaceRules.h"
#include "game/Controls.h"
#include "game/input/Input.h"
#include "game/race/MarbleStandIn.h"
#include "physics/PhysicsWorld.h"
#include "scene/SceneAssets.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "tests/support/GlContext.h"
#include "tests/support/ScriptedGamepad.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/StagedTree.h"
#include "track/DrawnCourse.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pelk::test {

// The referee's marble: only its model matrix matters.
using MarbleStub = MarbleStandIn;

class GameFixture : public GlTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The course written to PELK_Zorvel/Tracks/1.track before the controller is built:
    // a straight and two rings, best time 5 s.
    static const char* const courseText;

    // One controller update of that frame time, the world a sub-step on since the last.
    void update(std::uint32_t milliseconds = 17);
    std::string trackPath() const;
    // Deletes every piece and ring and their bodies.
    void clearCourse();
    // A new controller for a window of this size, on the course file as it is now.
    void buildControls(WindowSize size);

    static std::unique_ptr<StagedTree> stage;  // one copy for the suite, entered by every test
    std::string constructionOutput;  // what the controller printed while loading

    ScriptedInput input;
    ScriptedGamepad gamepad;  // unplugged until a test plugs it in
    MarbleStub marble;
    // The looks' textures and buffers: the test's own, past every piece and ring.
    SceneAssets assets;
    std::unique_ptr<ShaderProgram> normalmap;
    std::unique_ptr<ShaderProgram> defaults;
    std::unique_ptr<GlCourseLooks> looks;  // the course drawn by the two programs above
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<RaceRules> rules;  // the race's rules, fresh for every test
    RaceRules* referee = nullptr;
    // The course this test's controller fills.
    DrawnCourse drawn;
    // The window the controller and referee are built for.
    const WindowSize window{1680, 1050};
    std::unique_ptr<Controls> controls;

};

}  // namespace pelk::test
