// V: the chase camera eases round behind the marble's travel and holds still when the
// marble does; the fixed yaw stays the default.
#include "game/autopilot/AutopilotRace.h"
#include "game/camera/ChaseCamera.h"
#include "game/camera/FollowCamera.h"
#include "physics/PhysicsWorld.h"
#include "tests/sim/SimFixtures.h"
#include "track/Course.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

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
constexpr float frame = 1.0f / 60.0f;

// The angle between where the camera looks (horizontally) and a horizontal direction.
float lookError(const glm::vec3& eye, const glm::vec3& center, const glm::vec3& direction) {
    const glm::vec2 look(center.x - eye.x, center.z - eye.z);
    const glm::vec2 wanted(direction.x, direction.z);
    const float cosine = glm::dot(look, wanted) / (glm::length(look) * glm::length(wanted));
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine)));
}

float lookError(const ChaseCamera& camera, const glm::vec3& direction) {
    return lookError(camera.eye, camera.center, direction);
}

struct Rig {
    Rig() { follow.on = true; }
    // One frame: the controller's order, easing then following the marble.
    void step(const glm::vec3& velocity) {
        follow.ease(camera, velocity, frame);
        camera.follow(marble);
    }
    ChaseCamera camera{WindowSize{}};
    FollowCamera follow;
    glm::mat4 marble{1.0f};
};

TEST(FollowCamera, EndsBehindTheMarblesTravelWithinASecondWithoutSnapping) {
    const glm::vec3 velocities[] = {{5, 0, 0}, {-3, -2, 0}, {0, 1, 8}, {0, 0, -2}, {-4, 0, -4}, {2.5f, 3, -6}};
    for (const glm::vec3& velocity : velocities) {
        SCOPED_TRACE(testing::Message() << "velocity " << velocity.x << " " << velocity.y << " " << velocity.z);
        Rig rig;
        rig.camera.horizontalAngle = 3.14f;  // the default start
        float previous = rig.camera.horizontalAngle;
        for (int i = 0; i < 60; ++i) {
            rig.step(velocity);
            // Eased: no frame turns by more than the rate allows for a half turn.
            EXPECT_LE(std::fabs(rig.camera.horizontalAngle - previous), pi * FollowCamera::rate * frame + 1e-4f);
            previous = rig.camera.horizontalAngle;
        }
        EXPECT_LT(lookError(rig.camera, velocity), 3.0f * pi / 180.0f);
    }
}

TEST(FollowCamera, HoldsStillWhenTheMarbleStopsOrBouncesInPlace) {
    Rig rig;
    for (int i = 0; i < 120; ++i) rig.step({6, 0, 1});
    const glm::vec3 settledEye = rig.camera.eye;
    // Slowing to a stop, bouncing straight up and down, jittering on the spot.
    const glm::vec3 still[] = {{0.9f, 0, 0.1f}, {0, 0, 0}, {0, 4, 0}, {0, -4, 0}, {-0.5f, 0, 0.6f}, {0.3f, 2, -0.4f}};
    for (int i = 0; i < 60; ++i) rig.step(still[i % 6]);
    EXPECT_LT(glm::distance(rig.camera.eye, settledEye), 0.01f);
}

TEST(FollowCamera, OffItLeavesTheYawToThePlayerAndTheMouseStillTurnsIt) {
    Rig off;
    off.follow.on = false;
    off.camera.horizontalAngle = 1.0f;
    for (int i = 0; i < 60; ++i) off.step({5, 0, 0});
    EXPECT_FLOAT_EQ(off.camera.horizontalAngle, 1.0f);

    Rig on;
    for (int i = 0; i < 120; ++i) on.step({5, 0, 0});
    const float settled = on.camera.horizontalAngle;
    ActionState look;
    look.lookX = 500.0;  // half a radian at the default mouse speed
    on.camera.turn(look);
    on.step({5, 0, 0});
    EXPECT_GT(on.camera.horizontalAngle - settled, 0.4f);
}

// A world with one upright wall across x = 3 (two triangles from z = -10 to 10, y = -10 to 20).
struct WalledWorld {
    WalledWorld() {
        world.createGroundBody();
        world.createMarbleBody();
        const std::vector<glm::vec3> wall = {{3, -10, -10}, {3, 20, -10}, {3, 20, 10},
                                             {3, -10, -10}, {3, 20, 10},  {3, -10, 10}};
        world.addTrackBody(wall, glm::mat4(1.0f));
    }
    PhysicsWorld world;
};

TEST(FollowCamera, APieceBetweenCameraAndMarbleDrawsTheCameraInFrontOfIt) {
    WalledWorld walled;
    struct Case {
        float yaw;
        bool walled;  // the wall lies between camera and marble
    };
    // The camera sits at (sin, cos) of its yaw from the marble at the origin.
    for (const Case& test : {Case{pi / 2, true}, Case{pi / 2 + 0.3f, true}, Case{-pi / 2, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << test.yaw);
        ChaseCamera camera{WindowSize{}};
        camera.horizontalAngle = test.yaw;
        FollowCamera follow;
        follow.on = true;
        follow.place(camera, glm::mat4(1.0f), walled.world);
        EXPECT_EQ(camera.center, glm::vec3(0.0f));
        const float away = glm::length(camera.eye);
        if (test.walled) {
            EXPECT_LT(camera.eye.x, 3.0f) << "behind the wall";
            EXPECT_GT(camera.eye.x, 2.0f) << "no nearer than needed";
        } else {
            EXPECT_NEAR(away, FollowCamera::distance, 1e-3f);
        }
    }
}

TEST(FollowCamera, TheVerticalMousePitchesItBetweenLowAndHigh) {
    WalledWorld walled;
    float lastHeight = -1.0f;
    // Mouse down (negative look) raises the camera; the pitch stays in its range.
    for (double lookY : {400.0, 200.0, 0.0, -200.0, -400.0, -5000.0}) {
        ChaseCamera camera{WindowSize{}};
        camera.horizontalAngle = -pi / 2;  // away from the wall
        ActionState look;
        look.lookY = lookY;
        camera.turn(look);
        FollowCamera follow;
        follow.on = true;
        follow.place(camera, glm::mat4(1.0f), walled.world);
        const float height = camera.eye.y;
        const float pitch = std::asin(height / glm::length(camera.eye));
        SCOPED_TRACE(testing::Message() << "look " << lookY << ": height " << height);
        EXPECT_GT(height, lastHeight);
        EXPECT_GE(pitch, FollowCamera::lowestPitch - 1e-3f);
        EXPECT_LE(pitch, FollowCamera::highestPitch + 1e-3f);
        if (lookY == 0.0) {
            EXPECT_NEAR(height, 6.0f, 0.01f) << "at rest, as high as the fixed camera";
        }
        lastHeight = height;
    }
}

// The autopilot drives, and V is pressed when asked.
class AutopilotWithV : public ActionSource {
public:
    explicit AutopilotWithV(Autopilot& driver) : autopilot(driver) {}
    void poll(ActionState& state) override {
        autopilot.poll(state);
        if (pressV) state.set(Action::ToggleFollowCamera);
    }
    Autopilot& autopilot;
    bool pressV = false;
};

TEST(FollowCamera, VTurnsItOnInARaceAndTheCameraRidesBehindTheMarble) {
    TrackFileData file;
    ASSERT_TRUE(readTrackFile(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/1.track", file));
    AutopilotRace race(Course::fromTrack(file), pelk::testConsole());
    AutopilotWithV source(race.autopilot);
    race.controls.setActionSource(&source);
    const auto step = [&] {
        race.simulation.step(1.0 / 60.0);
    };
    EXPECT_FALSE(race.controls.following().on) << "the fixed chase camera is the default";
    race.autopilot.pressStart();
    step();
    source.pressV = true;
    for (int i = 0; i < 8; ++i) step();
    source.pressV = false;
    EXPECT_TRUE(race.controls.following().on);
    int behind = 0;
    int moving = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        step();
        const btVector3& v = race.physics.marbleBody->getLinearVelocity();
        if (i < 60 || std::hypot(v.x(), v.z()) < 3.0f) continue;
        ++moving;
        // The controller eased before this step's physics: the look trails the travel a little.
        if (lookError(race.controls.camera().eye, race.controls.camera().center, glm::vec3(v.x(), 0.0f, v.z())) < 45.0f * pi / 180.0f) ++behind;
    }
    ASSERT_GT(moving, 60);
    EXPECT_GT(behind, moving * 9 / 10);
}

}  // namespace
}  // namespace pelk
