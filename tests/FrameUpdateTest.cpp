// The frame update simulates on every screen: the physics and the circling light run on
// the start, win and lose screens as in a race; rings are taken in a race only.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "effects/MyCollision.h"
#include "game/Controls.h"
#include "game/race/Rotationposition.h"
#include "physics/PhysicsWorld.h"
#include "scene/Murble.h"
#include "scene/SceneAssets.h"
#include "scene/Texture.h"
#include "tests/support/StagedGame.h"
#include "track/Ring.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    ASSERT_GE(controls->drawn().rings.size(), 2u);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        controls->startRace(false);
        myCollision->rules.state = screen.state;

        // A marble in the air falls: of half a second, a frame races a quarter, 15 sub-steps of 1/60 s.
        test::parkMarble(*physicsWorld, glm::vec3(60.0f, 100.0f, 60.0f));
        const float angle = rotationPosition->angle;
        game->update(0.5);
        EXPECT_NEAR(physicsWorld->marbleBody->getLinearVelocity().y(), -10.0 * 15 / 60.0, 1e-3);
        EXPECT_EQ(murble->modelMatrix, physicsWorld->getMarbleModelMatrix());
        EXPECT_FLOAT_EQ(rotationPosition->angle, angle + 10.0f);

        // A marble at ring 1 takes it in a race; on the other screens it rolls on and takes none.
        myCollision->rules.collectedRings.clear();
        test::parkMarble(*physicsWorld, glm::vec3(controls->drawn().rings[1]->modelMatrix[3]));
        game->update(1.0 / 60.0);
        EXPECT_EQ(myCollision->rules.collectedRings,
                  screen.state == GameState::Playing ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(myCollision->rules.state, screen.state);
    }
    myCollision->rules.state = GameState::Start;
}

TEST_F(FrameUpdateTest, TextureFilterKeysSwitchEveryRegisteredTextureOnUnit5) {
    const std::vector<GLuint> handles = sceneAssets->textures().handles();
    ASSERT_FALSE(handles.empty());
    // Pieces share their pictures: each live texture once, or a key would flip it twice.
    std::vector<GLuint> distinct = handles;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const auto filterOf = [](GLuint name, GLenum parameter) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    };
    // Pressed for one frame, released for the next: a one-shot key acts once per press.
    const auto tap = [](int key) {
        game->input.held.insert(key);
        game->update(0.2);
        game->input.held.erase(key);
        game->update(0.0);
    };
    const struct {
        int key;
        GLenum parameter;
        GLint first, second;
    } cases[] = {
        {GLFW_KEY_F4, GL_TEXTURE_MAG_FILTER, GL_NEAREST, GL_LINEAR},
        {GLFW_KEY_F5, GL_TEXTURE_MIN_FILTER, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    };
    for (const auto& c : cases) {
        tap(c.key);
        GLint unit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        EXPECT_EQ(unit, GL_TEXTURE5);
        for (GLuint name : handles) EXPECT_EQ(filterOf(name, c.parameter), c.first) << "texture " << name;
        tap(c.key);
        for (GLuint name : handles) EXPECT_EQ(filterOf(name, c.parameter), c.second) << "texture " << name;
    }
    EXPECT_FALSE(controls->switches().nearestMagnification);
    EXPECT_FALSE(controls->switches().nearestMinification);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace
}  // namespace pelk
