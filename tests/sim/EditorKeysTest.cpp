// Every editor key and what one second of it does, and the order in which keys pressed
// in the same update act.
#include "game/Controls.h"

#include "physics/PhysicsWorld.h"
#include "tests/sim/ControllerFixture.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <set>
#include <string>

namespace pelk {
namespace {

using test::placedAt;

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

class EditorKeysTest : public test::ControllerFixture {
protected:
    // One held update, then one with nothing held: the bob goes down and back up, and a
    // one-shot key sees its release.
    void holdForOneSecond(const std::set<int>& keys) {
        input.held = keys;
        update(1000);
        input.held.clear();
        update(0);
    }
};

// The camera looks along -z (yaw 3.14, level): forward is -z, right is +x.
TEST_F(EditorKeysTest, EveryEditorKeyMakesItsOwnChange) {
    using Pose = std::function<glm::mat4(const glm::mat4&)>;
    const Pose unchanged = [](const glm::mat4& m) { return m; };
    const auto moved = [](glm::vec3 by) { return Pose([by](const glm::mat4& m) { return glm::translate(glm::mat4(1.0f), by) * m; }); };
    const auto turned = [](float degrees, glm::vec3 axis) {
        return Pose([=](const glm::mat4& m) { return glm::rotate(m, glm::radians(degrees), axis); });
    };
    const auto scaled = [](glm::vec3 by) { return Pose([by](const glm::mat4& m) { return glm::scale(m, by); }); };
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const struct {
        const char* name;
        std::set<int> keys;
        glm::vec3 flight;    // of the camera, in one second at speed 6
        const char* added;   // "ring", a piece's name, or nothing new
        Pose selection;      // what becomes of the selected piece's pose
    } cases[] = {
        {"W flies forward", {GLFW_KEY_W}, {0, 0, -6}, nullptr, unchanged},
        {"Up flies forward", {GLFW_KEY_UP}, {0, 0, -6}, nullptr, unchanged},
        {"S flies back", {GLFW_KEY_S}, {0, 0, 6}, nullptr, unchanged},
        {"Down flies back", {GLFW_KEY_DOWN}, {0, 0, 6}, nullptr, unchanged},
        {"A flies left", {GLFW_KEY_A}, {-6, 0, 0}, nullptr, unchanged},
        {"Left flies left", {GLFW_KEY_LEFT}, {-6, 0, 0}, nullptr, unchanged},
        {"D flies right", {GLFW_KEY_D}, {6, 0, 0}, nullptr, unchanged},
        {"Right flies right", {GLFW_KEY_RIGHT}, {6, 0, 0}, nullptr, unchanged},
        {"Space flies up", {GLFW_KEY_SPACE}, {0, 6, 0}, nullptr, unchanged},
        {"Left Shift flies down", {GLFW_KEY_LEFT_SHIFT}, {0, -6, 0}, nullptr, unchanged},
        {"0 adds a ring", {GLFW_KEY_0}, {}, "ring", unchanged},
        {"1 adds a ramp", {GLFW_KEY_1}, {}, "ramp", unchanged},
        {"2 adds a straight", {GLFW_KEY_2}, {}, "straight", unchanged},
        {"3 adds a left curve", {GLFW_KEY_3}, {}, "left", unchanged},
        {"4 adds a right curve", {GLFW_KEY_4}, {}, "right", unchanged},
        {"T keypad 4 moves +x", {GLFW_KEY_T, GLFW_KEY_KP_4}, {}, nullptr, moved({1, 0, 0})},
        {"T keypad 6 moves -x", {GLFW_KEY_T, GLFW_KEY_KP_6}, {}, nullptr, moved({-1, 0, 0})},
        {"T keypad 8 moves +z", {GLFW_KEY_T, GLFW_KEY_KP_8}, {}, nullptr, moved({0, 0, 1})},
        {"T keypad 5 moves -z", {GLFW_KEY_T, GLFW_KEY_KP_5}, {}, nullptr, moved({0, 0, -1})},
        {"T keypad 9 moves +y", {GLFW_KEY_T, GLFW_KEY_KP_9}, {}, nullptr, moved({0, 1, 0})},
        {"T keypad 7 moves -y", {GLFW_KEY_T, GLFW_KEY_KP_7}, {}, nullptr, moved({0, -1, 0})},
        {"keypad 0 moves ten times as far", {GLFW_KEY_T, GLFW_KEY_KP_4, GLFW_KEY_KP_0}, {}, nullptr, moved({10, 0, 0})},
        {"R keypad 4 turns about +y", {GLFW_KEY_R, GLFW_KEY_KP_4}, {}, nullptr, turned(4, y)},
        {"R keypad 6 turns about -y", {GLFW_KEY_R, GLFW_KEY_KP_6}, {}, nullptr, turned(-4, y)},
        {"R keypad 8 turns about +x", {GLFW_KEY_R, GLFW_KEY_KP_8}, {}, nullptr, turned(4, x)},
        {"R keypad 5 turns about -x", {GLFW_KEY_R, GLFW_KEY_KP_5}, {}, nullptr, turned(-4, x)},
        {"R keypad 9 turns about +z", {GLFW_KEY_R, GLFW_KEY_KP_9}, {}, nullptr, turned(4, z)},
        {"R keypad 7 turns about -z", {GLFW_KEY_R, GLFW_KEY_KP_7}, {}, nullptr, turned(-4, z)},
        {"R keypad 0 turns ten times as far", {GLFW_KEY_R, GLFW_KEY_KP_9, GLFW_KEY_KP_0}, {}, nullptr, turned(40, z)},
        {"Z keypad 4 grows x", {GLFW_KEY_Z, GLFW_KEY_KP_4}, {}, nullptr, scaled({1.1f, 1, 1})},
        {"Z keypad 6 shrinks x", {GLFW_KEY_Z, GLFW_KEY_KP_6}, {}, nullptr, scaled({0.9f, 1, 1})},
        {"Z keypad 8 grows z", {GLFW_KEY_Z, GLFW_KEY_KP_8}, {}, nullptr, scaled({1, 1, 1.1f})},
        {"Z keypad 5 shrinks z", {GLFW_KEY_Z, GLFW_KEY_KP_5}, {}, nullptr, scaled({1, 1, 0.9f})},
        {"Z keypad 9 grows y", {GLFW_KEY_Z, GLFW_KEY_KP_9}, {}, nullptr, scaled({1, 1.1f, 1})},
        {"Z keypad 7 shrinks y", {GLFW_KEY_Z, GLFW_KEY_KP_7}, {}, nullptr, scaled({1, 0.9f, 1})},
        {"Z keypad 1 shrinks all axes", {GLFW_KEY_Z, GLFW_KEY_KP_1}, {}, nullptr, scaled(glm::vec3(0.9f))},
        {"Z keypad 2 grows all axes", {GLFW_KEY_Z, GLFW_KEY_KP_2}, {}, nullptr, scaled(glm::vec3(1.1f))},
        {"keypads alone change nothing", {GLFW_KEY_KP_4, GLFW_KEY_KP_8, GLFW_KEY_KP_9, GLFW_KEY_KP_1}, {}, nullptr,
         unchanged},
    };

    input.held = {GLFW_KEY_E};
    update(200);
    input.held.clear();
    update(0);
    ASSERT_TRUE(controls->editor().editMode);
    ASSERT_FALSE(controls->editor().bobDown);
    // The editor opens framed on the selection: these fly from the race camera's own look.
    controls->camera().horizontalAngle = 3.14f;
    controls->camera().verticalAngle = 0.0f;

    // Turned and off the origin, so that a turn about the wrong axis or a scale along
    // the wrong one shows.
    const glm::mat4 start = glm::rotate(placedAt({1, 2, 3}), glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 3)));
    const glm::vec3 camera(5.0f, 10.0f, -7.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controls->editCourse(CourseEdit::placePiece(0, start));
        controls->editor().selectRings = false;
        controls->editor().selectedPiece = 0;
        controls->camera().position = camera;
        const std::size_t pieces = drawn.pieces.size(), rings = drawn.rings.size();

        holdForOneSecond(c.keys);

        const glm::vec3 flown = controls->camera().position - camera;
        EXPECT_NEAR(glm::length(flown - c.flight), 0.0f, 0.02f)
            << "flew " << flown.x << " " << flown.y << " " << flown.z;
        const std::string added = c.added ? c.added : "";
        EXPECT_EQ(drawn.rings.size(), rings + (added == "ring" ? 1 : 0));
        EXPECT_EQ(drawn.pieces.size(), pieces + (added.empty() || added == "ring" ? 0 : 1));
        if (added == "ring") {
            EXPECT_EQ(drawn.rings.back()->modelMatrix, placedAt(camera));
        } else if (!added.empty() && drawn.pieces.size() > pieces) {
            EXPECT_EQ(static_cast<scene::Track*>(drawn.pieces.back().get())->getName(), added);
            EXPECT_EQ(drawn.pieces.back()->modelMatrix, placedAt(camera));
        }
        const glm::mat4 expected = c.selection(start);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(drawn.pieces[0]->modelMatrix[col][row], expected[col][row], 2e-5f) << "[" << col << "][" << row << "]";
    }
}

// Keys pressed in one update act in a fixed order: N restarts before the steering keys
// push, so the fresh marble (moving along -x) gets the push. Enter comes before C, and
// both best times end at 255555.
TEST_F(EditorKeysTest, KeysInOneUpdateActInTheirOrder) {
    const struct {
        const char* name;
        std::set<int> keys;
        glm::vec3 force;  // on the marble, after the update
    } cases[] = {
        {"N with W", {GLFW_KEY_N, GLFW_KEY_W}, {-0.05f, 0, 0}},
        {"N with S", {GLFW_KEY_N, GLFW_KEY_S}, {0.05f, 0, 0}},
        {"N with A", {GLFW_KEY_N, GLFW_KEY_A}, {0, 0, 0.05f}},
        {"N with D", {GLFW_KEY_N, GLFW_KEY_D}, {0, 0, -0.05f}},
        {"Enter with C", {GLFW_KEY_ENTER, GLFW_KEY_C}, {-0.0f, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        referee->state = GameState::Lost;
        referee->bestTime = 1234.0;
        controls->race().bestTime = 4321.0;
        // Moving along +z, far from the start: a push computed before the restart points along z.
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(btVector3(30, 20, 10));
        physics->marbleBody->setWorldTransform(pose);
        physics->marbleBody->getMotionState()->setWorldTransform(pose);
        physics->marbleBody->setLinearVelocity(btVector3(0, 0, 3));
        physics->marbleBody->clearForces();

        input.held = c.keys;
        update(200);
        input.held.clear();

        EXPECT_EQ(referee->state, GameState::Playing);
        const glm::vec3 at(physics->getMarbleModelMatrix()[3]);
        EXPECT_NEAR(glm::length(at - glm::vec3(-0.88f, 65.8f, 21.2f)), 0.0f, 1e-4f) << "not the fresh marble";
        const glm::vec3 force = toGlm(physics->marbleBody->getTotalForce());
        EXPECT_NEAR(glm::length(force - c.force), 0.0f, 1e-4f) << force.x << " " << force.y << " " << force.z;
        if (c.keys.count(GLFW_KEY_C)) {
            EXPECT_DOUBLE_EQ(referee->bestTime, 255555.0);
            EXPECT_DOUBLE_EQ(controls->race().bestTime, 255555.0);
        } else {
            EXPECT_DOUBLE_EQ(referee->bestTime, 1234.0) << "N restarts without copying the best time";
        }
        update(200);  // the release
    }
}

}  // namespace
}  // namespace pelk
