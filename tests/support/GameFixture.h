#pragma once
// The controller rig in a private copy of the data tree, drawing the course with the
// game's own programs and textures: needs the test's GL context.
#include "effects/GlCourseLooks.h"
#include "game/input/Input.h"
#include "scene/SceneAssets.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "tests/support/ControllerRig.h"
#include "tests/support/GlContext.h"
#include "tests/support/StagedTree.h"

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

class GameFixture : public GlTest, protected ControllerRig {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<StagedTree> stage;  // one copy for the suite, entered by every test
    // The looks' textures and buffers: the test's own, past every piece and ring. They say
    // to the rig's console, as the controller does.
    SceneAssets assets{console};
    std::unique_ptr<ShaderProgram> normalmap;
    std::unique_ptr<ShaderProgram> defaults;
    std::unique_ptr<GlCourseLooks> looks;  // the course drawn by the two programs above
};

}  // namespace pelk::test
