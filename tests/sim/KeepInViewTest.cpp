// The player's "keep in view" for the fixed camera: a piece between it and the marble
// draws it in front of the piece, as the follow camera is drawn; off (the default), the
// fixed chase camera is exactly the plain one, wall or none.
#include "game/autopilot/AutopilotRace.h"
#include "game/camera/ChaseCamera.h"
#include "game/camera/FollowCamera.h"
#include "game/options/PlayerOptions.h"
#include "physics/PhysicsWorld.h"
#include "tests/sim/SimFixtures.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#ifndef ZORVEL_STAGE_DIR
#error "ZORVEL_STAGE_DIR must name the staged data tree"
#endif

namespace pelk {
namespace {

constexpr float pi = 3.14159265f;

// An upright wall across x = at, from z = -10 to 10 and y = -10 to 20, around centre.
std::vector<glm::vec3> wallAcrossX(float at) {
    return {{at, -10, -10}, {at, 20, -10}, {at, 20, 10}, {at, -10, -10}, {at, 20, 10}, {at, -10, 10}};
}

TEST(KeepInView, APieceBetweenTheFixedCameraAndTheMarbleDrawsItInFrontOnlyWhenChosen) {
    PhysicsWorld world;
    world.createGroundBody();
    world.createMarbleBody();
    world.addTrackBody(wallAcrossX(3.0f), glm::mat4(1.0f));
    const struct {
        const char* name;
        float yaw;  // the fixed camera sits at (6 sin, 6, 6 cos) of it from the marble at the origin
        bool keep;
        bool pulledIn;
    } cases[] = {
        {"wall between, kept in view", pi / 2, true, true},
        {"wall between, off", pi / 2, false, false},
        {"no wall between, kept in view", -pi / 2, true, false},
        {"no wall between, off", 0.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChaseCamera plain{WindowSize{}};
        plain.horizontalAngle = c.yaw;
        plain.follow(glm::mat4(1.0f));

        ChaseCamera camera{WindowSize{}};
        camera.horizontalAngle = c.yaw;
        camera.follow(glm::mat4(1.0f));
        FollowCamera follow;
        follow.keepFixedInView = c.keep;
        follow.keepInView(camera, world);

        EXPECT_EQ(camera.center, glm::vec3(0.0f));
        if (c.pulledIn) {
            EXPECT_LT(camera.eye.x, 3.0f) << "in front of the wall";
            EXPECT_GT(camera.eye.x, 2.0f) << "no nearer than needed";
            EXPECT_NEAR(glm::length(glm::normalize(camera.eye) - glm::normalize(plain.eye)), 0.0f, 1e-5f)
                << "along the plain camera's line of sight";
            EXPECT_EQ(camera.position, camera.eye);
            EXPECT_EQ(camera.view, glm::lookAt(camera.eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        } else {
            EXPECT_EQ(camera.eye, plain.eye) << "exactly the plain camera";
            EXPECT_EQ(camera.position, plain.position);
            EXPECT_EQ(camera.view, plain.view);
        }
    }
}

Course shippedCourse() {
    TrackFileData file;
    EXPECT_TRUE(readTrackFile(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", file));
    return Course::fromTrack(file);
}

class KeepInViewRace : public test::TempFolderTest {};

// The option from the file reaches the race's camera: a wall put between the fixed
// camera (six behind at the start's yaw) and the marble pulls it in; off, it does not.
TEST_F(KeepInViewRace, TheOptionFromTheFileReachesTheRaceCamera) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept in view" : "off");
        AutopilotRace race(shippedCourse(), pelk::testConsole(), RaceDriver::HandsOff);
        Options options;
        options.keepInView = keep;
        PlayerOptions player(OptionsFile(at("options"), pelk::testConsole()));
        player.change(options, race.controls);
        ASSERT_EQ(OptionsFile(at("options"), pelk::testConsole()).load().keepInView, keep);

        const glm::vec3 marble(race.physics.getMarbleModelMatrix()[3]);
        const float yaw = race.controls.camera().horizontalAngle;
        // A wall across the line from the marble to the camera, halfway along it.
        const glm::vec3 toCamera = glm::normalize(glm::vec3(std::sin(yaw), 0.0f, std::cos(yaw)));
        const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), marble + toCamera * 3.0f),
                                            std::atan2(-toCamera.z, toCamera.x), glm::vec3(0, 1, 0));
        std::vector<glm::vec3> wall = wallAcrossX(0.0f);
        for (glm::vec3& corner : wall) corner = glm::vec3(place * glm::vec4(corner, 1.0f));
        race.physics.addTrackBody(wall, glm::mat4(1.0f));
        race.controls.update(16 / 1000.0);

        const float away = glm::length(race.controls.camera().eye - marble);
        if (keep) {
            EXPECT_LT(away, 0.6f * std::sqrt(72.0f)) << "in front of the wall, halfway";
        } else {
            EXPECT_NEAR(away, std::sqrt(72.0f), 1e-3f) << "six behind and six above, as always";
        }
    }
}

}  // namespace
}  // namespace pelk
