// The frame update simulates on every screen: the physics, the referee's ring pickup and
// the circling light run on the start, win and lose screens as in a race.
#include "app/Game.h"
#include "app/Globals.h"
#include "effects/MyCollision.h"
#include "game/Controls.h"
#include "game/Rotationposition.h"
#include "physics/PhysicsWorld.h"
#include "scene/Murble.h"
#include "tests/support/StagedGame.h"
#include "track/Ring.h"

#include <gtest/gtest.h>

#include <string>

namespace pelk {
namespace {

class FrameUpdateTest : public test::SharedGameTest {};

TEST_F(FrameUpdateTest, PhysicsRingsAndLightRunOnEveryScreen) {
    const struct {
        const char* name;
        GameState state;
    } screens[] = {{"start", GameState::Start},
                   {"race", GameState::Playing},
                   {"win", GameState::Won},
                   {"lose", GameState::Lost}};
    ASSERT_GE(ringList.size(), 2u);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        controls->startRace(false);
        myCollision->state = screen.state;

        // A marble in the air falls: half a second is ten sub-steps of 1/60 s.
        test::parkMarble(glm::vec3(60.0f, 100.0f, 60.0f));
        const float angle = rotationPosition->angle;
        game->update(0.5);
        EXPECT_NEAR(physicsWorld->marbleBody->getLinearVelocity().y(), -10.0 * 10 / 60.0, 1e-3);
        EXPECT_EQ(murble->modelMatrix, physicsWorld->getMarbleModelMatrix());
        EXPECT_FLOAT_EQ(rotationPosition->angle, angle + 10.0f);

        // A marble at ring 1 takes it.
        myCollision->collectedRings.clear();
        test::parkMarble(glm::vec3(ringList[1]->modelMatrix[3]));
        game->update(1.0 / 60.0);
        EXPECT_EQ(myCollision->collectedRings, std::vector<int>{1});
        EXPECT_EQ(myCollision->state, screen.state);
    }
    myCollision->state = GameState::Start;
}

}  // namespace
}  // namespace pelk
