/*
 * Drives the controller through scripted keys, cursor positions and clock steps, then reads the
 * outcome from its switches, editor, camera, race, the physics bodies and the course file. Tests
 * begin with the fixture's course of one straight and two rings and a best time of 5000. Changing
 * the set of held keys does nothing by itself: the controller sees it at the next update, which
 * also moves the clock that the 100 ms key gate is measured on. Many tests first put a wrong value
 * in place, so that a reset or a copy can be told from a value that was there already.
 */
#include "game/Controls.h"

#include "physics/PhysicsWorld.h"
#include "tests/sim/ControllerFixture.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "track/TrackFile.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <fstream>

namespace pelk {
namespace {

using test::placedAt;

// glm indexes the column first, so [3][0] to [3][2] hold the translation. A tolerance of 0 demands
// equal elements.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "element [" << c << "][" << r << "]";
}

void expectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

class ControlsTest : public test::ControllerFixture {
protected:
    // Pressed for one update and released without another: what that update did is
    // what the test sees.
    void pressOnce(std::initializer_list<int> keys, std::uint32_t milliseconds = 200) {
        // Inserted rather than assigned, so keys a test already holds stay down.
        input.held.insert(keys);
        update(milliseconds);
        // The controller learns of this release only at the next update.
        for (int key : keys) input.held.erase(key);
    }
    // The E that opens the editor has just closed the key gate, so a key that must act at once
    // needs time to pass first. A failed assertion here ends this helper, not the test that called
    // it.
    void enterEditor() {
        tap({GLFW_KEY_E});
        ASSERT_TRUE(controls->editor().editMode);
        // The editor opens framed on the selection: these fly from the race camera's own look.
        controls->camera().horizontalAngle = 3.14f;
        controls->camera().verticalAngle = 0.0f;
    }
    // An index past the end throws from at(); a drawn object that is not a Track gives null.
    scene::Track* piece(std::size_t i) { return dynamic_cast<scene::Track*>(drawn.pieces.at(i).get()); }
};

TEST_F(ControlsTest, StartsWithTheDefaultValuesAndTheLoadedCourse) {
    // Loading the course prints its best time, caught while the rig was being built.
    EXPECT_EQ(constructionOutput, "5000\n");
    EXPECT_DOUBLE_EQ(controls->race().bestTime, 5000.0);
    EXPECT_DOUBLE_EQ(referee->bestTime, 5000.0) << "the time to beat exists before the first race";
    EXPECT_FALSE(controls->switches().showStats);
    EXPECT_TRUE(controls->switches().particleBlending);
    EXPECT_FALSE(controls->switches().wireframe);
    EXPECT_FALSE(controls->switches().nearestMagnification);
    EXPECT_FALSE(controls->switches().nearestMinification);
    EXPECT_FALSE(controls->switches().frustumCulling);
    EXPECT_FALSE(controls->editor().editMode);
    EXPECT_FALSE(controls->editor().selectRings);
    EXPECT_FALSE(controls->editor().bobDown);
    EXPECT_EQ(controls->editor().selectedPiece, 0u);
    EXPECT_EQ(controls->editor().selectedRing, 0u);
    EXPECT_DOUBLE_EQ(controls->presses().lastKeyTime, 0.0);
    EXPECT_FLOAT_EQ(controls->camera().horizontalAngle, 3.14f);
    EXPECT_FLOAT_EQ(controls->camera().verticalAngle, 0.0f);
    EXPECT_FLOAT_EQ(controls->camera().fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(controls->editor().speed, 6.0f);
    EXPECT_FLOAT_EQ(controls->camera().mouseSpeed, 0.001f);
    EXPECT_EQ(controls->camera().view, glm::mat4(1.0f));
    EXPECT_EQ(controls->camera().eye, glm::vec3(0.0f));
    EXPECT_EQ(controls->camera().position, glm::vec3(0.0f));
    // The fixture's course is the one it fills; its looks lent one to each piece and ring.
    EXPECT_EQ(&controls->drawn(), &drawn);
    // The cast holds because SetUp makes the looks a NoCourseLooks.
    const auto& lent = static_cast<const test::NoCourseLooks&>(*looks);
    EXPECT_EQ(lent.piecesAsked, 1);
    EXPECT_EQ(lent.ringsAsked, 2);

    // Half of the 45 degree field of view. The tangent is about 0.4142, so [1][1] is about 2.414,
    // and [0][0] is that divided by the aspect 1.6, about 1.509.
    const float t = std::tan(glm::radians(22.5f));
    // The window's own proportions (1680 x 1050), so spheres stay round.
    EXPECT_NEAR(controls->camera().projection[0][0], 1.0f / (1680.0f / 1050.0f * t), 1e-5f);
    EXPECT_NEAR(controls->camera().projection[1][1], 1.0f / t, 1e-5f);
    // These two elements carry the depth range, near 0.1 and far 100: about -1.002 here and
    // -0.2002 in [3][2].
    EXPECT_NEAR(controls->camera().projection[2][2], -(100.0f + 0.1f) / (100.0f - 0.1f), 1e-6f);
    // With -1 here and 0 in [3][3], w becomes the negated view depth, which is what makes the
    // projection a perspective one.
    EXPECT_FLOAT_EQ(controls->camera().projection[2][3], -1.0f);
    EXPECT_NEAR(controls->camera().projection[3][2], -(2.0f * 100.0f * 0.1f) / (100.0f - 0.1f), 1e-6f);
    EXPECT_FLOAT_EQ(controls->camera().projection[3][3], 0.0f);

    ASSERT_EQ(drawn.pieces.size(), 1u);
    EXPECT_EQ(piece(0)->getName(), "straight");
    EXPECT_EQ(physics->trackBodies.size(), 1u);
    ASSERT_EQ(drawn.rings.size(), 2u);
    EXPECT_EQ(glm::vec3(drawn.rings[0]->modelMatrix[3]), glm::vec3(2, 1, 0));
    EXPECT_EQ(glm::vec3(drawn.rings[1]->modelMatrix[3]), glm::vec3(4, 1, 0));
}

// The printed text is compared in full: a file that opens prints the best time in force
// afterwards, even one it did not set, while a missing file prints the message and its path with
// no newline at the end.
TEST_F(ControlsTest, LoadTrackReportsAMissingFileKeepsAnAbsentBestTimeAndTurnsZeroIntoTenMillion) {
    const struct {
        const char* content;  // nullptr: no file
        const char* output;
        double bestTime;
        std::size_t pieces, rings;
    } cases[] = {
        {nullptr, "Impossible to open the file !\nPELK_Zorvel/Tracks/none.track", 777.0, 0, 0},
        {"besttime 0\n", "0\n", 10000000.0, 0, 0},
        // Only a "besttime" record changes the best time.
        {"ring 1 0 0 0 0 1 0 0 0 0 1 0 9 9 9 1\nright 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n", "777\n", 777.0, 1, 1},
        {"left 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ramp 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1 besttime 1234.5\n", "1234.5\n",
         1234.5, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(missing file)");
        // Emptied before each case, so the counts below come from this file alone.
        clearCourse();
        // No case file contains 777, so finding it afterwards means the old best time was kept.
        controls->race().bestTime = 777.0;
        const std::string path = c.content ? "PELK_Zorvel/Tracks/case.track" : "PELK_Zorvel/Tracks/none.track";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        if (c.content) std::ofstream(path, std::ios::trunc) << c.content;
        testing::internal::CaptureStdout();
        controls->loadTrack(path);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_DOUBLE_EQ(controls->race().bestTime, c.bestTime);
        EXPECT_EQ(drawn.pieces.size(), c.pieces);
        EXPECT_EQ(drawn.rings.size(), c.rings);
        // A missing file must leave no body behind either; rings add none, as the third case shows
        // with one ring, one piece and one body.
        EXPECT_EQ(physics->trackBodies.size(), c.pieces) << "piece i owns body i";
        std::remove(path.c_str());
    }
    // Pieces keep the file's order and names.
    ASSERT_EQ(drawn.pieces.size(), 2u);
    EXPECT_EQ(piece(0)->getName(), "left");
    EXPECT_EQ(piece(1)->getName(), "ramp");
    EXPECT_EQ(glm::vec3(drawn.pieces[1]->modelMatrix[3]), glm::vec3(1, 2, 3));
}

TEST_F(ControlsTest, SaveTrackWritesPiecesRingsAndBestTimeThatLoadBack) {
    // The 30 degree turn puts sines and cosines in the matrix, which do not survive six written
    // digits exactly; hence the tolerance when it is read back.
    controls->editCourse(
        CourseEdit::placePiece(0, glm::rotate(placedAt({1.5f, -2, 3}), glm::radians(30.0f), glm::vec3(0, 1, 0))));
    controls->editCourse(CourseEdit::placeRing(1, placedAt({-0.88f, 65.8f, 21.2f})));
    controls->race().bestTime = 4321.0;
    controls->saveTrack(trackPath());
    const std::string text = readTrackText();
    // rfind with position 0 can match only at the very start, so this checks the beginning of the
    // file.
    EXPECT_EQ(text.rfind("Writing this to a file.\nstraight ", 0), 0u) << text;
    // The newlines at both ends pin the whole line, so neither extra elements nor longer numbers
    // would pass.
    EXPECT_NE(text.find("\nring 1 0 0 0 0 1 0 0 0 0 1 0 -0.88 65.8 21.2 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nbesttime 4321\n"), std::string::npos) << text;

    TrackFileData data;
    ASSERT_TRUE(readTrackFile(trackPath(), data));
    ASSERT_EQ(data.records.size(), 3u);
    EXPECT_EQ(data.records[0].keyword, "straight");
    expectMatrixNear(data.records[0].matrix, drawn.pieces[0]->modelMatrix, 1e-5f);
    EXPECT_EQ(data.records[1].keyword, "ring");
    // Ring 0 still stands at whole numbers, which are written exactly. Ring 1 holds 65.8 and 21.2,
    // which no float represents exactly, so its check below is looser.
    expectMatrixNear(data.records[1].matrix, drawn.rings[0]->modelMatrix, 1e-6f);
    expectMatrixNear(data.records[2].matrix, drawn.rings[1]->modelMatrix, 1e-4f);
    EXPECT_DOUBLE_EQ(data.bestTime, 4321.0);
}

// A person's press lasts 50 to 300 ms, many updates at a high frame rate: each press
// acts once, however long it is held.
TEST_F(ControlsTest, AOneShotKeyActsOncePerPressHoweverLongItIsHeld) {
    // The longest press spans 200 updates and about twenty openings of the 100 ms gate, so the
    // gate alone could not keep it to one action.
    for (const std::uint32_t holdMilliseconds : {50u, 150u, 300u, 2000u}) {
        SCOPED_TRACE(std::to_string(holdMilliseconds) + " ms press");
        const bool before = controls->switches().showStats;
        input.held.insert(GLFW_KEY_F2);
        for (std::uint32_t held = 0; held < holdMilliseconds; held += 10) update(10);
        EXPECT_NE(controls->switches().showStats, before) << "the press acted";
        input.held.erase(GLFW_KEY_F2);
        // The key has to be seen up in one update before it counts as a new press; the 200 ms
        // after it let the gate open for the next round.
        update(10);
        update(200);
        EXPECT_NE(controls->switches().showStats, before) << "and only once";
    }
    EXPECT_EQ(controls->switches().showStats, false) << "four presses toggle twice";
}

// Between different keys the 100 ms gate still holds; a press that meets a closed gate
// acts as soon as it opens, if still held.
TEST_F(ControlsTest, TheGateBetweenDifferentKeysDelaysAPressWithoutLosingIt) {
    tap({GLFW_KEY_F2}, 17);
    ASSERT_TRUE(controls->switches().showStats);
    input.held.insert(GLFW_KEY_F3);
    update(50);  // 50 ms since F2 acted
    EXPECT_FALSE(controls->switches().wireframe);
    update(60);  // 110 ms
    EXPECT_TRUE(controls->switches().wireframe);
    update(200);
    EXPECT_TRUE(controls->switches().wireframe) << "held on: still one action";
    // The gate counts from the moment F3 acted, 200 ms ago. Holding the key on does not renew it.
    EXPECT_DOUBLE_EQ(controls->presses().lastKeyTime, controls->ticks() - 200);
}

// Only the selection keys run on while held, after the delay of a key repeat.
TEST_F(ControlsTest, OnlyTheSelectionKeysRepeatWhileHeld) {
    enterEditor();
    clearCourse();
    // Six rings let the selection climb to index 4 without wrapping back to 0.
    for (int i = 0; i < 6; ++i) controls->editCourse(CourseEdit::addRing(placedAt({static_cast<float>(i), 0, 0})));
    update(200);  // past the gate of the E that opened the editor
    input.held.insert(GLFW_KEY_I);
    update(10);
    // The press itself moves the selection at once, from 0 to 1; the repeat delay applies only to
    // what follows.
    EXPECT_EQ(controls->editor().selectedRing, 1u);
    for (int i = 0; i < 30; ++i) update(10);  // 310 ms held
    EXPECT_EQ(controls->editor().selectedRing, 1u) << "no repeat before 0.4 s";
    for (int i = 0; i < 10; ++i) update(10);  // 410 ms
    EXPECT_EQ(controls->editor().selectedRing, 2u) << "repeats after 0.4 s";
    // The selection is 1 after the press, 2 at about 400 ms, 3 at about 500 and 4 at about 600, so
    // 620 ms ends on 4.
    for (int i = 0; i < 22; ++i) update(10);  // 620 ms: then as often as the 100 ms gate allows
    EXPECT_EQ(controls->editor().selectedRing, 4u);
    input.held.erase(GLFW_KEY_I);

    input.held.insert(GLFW_KEY_0);
    // One second is well past both the repeat delay and the gate, yet the six rings gain just one.
    for (int i = 0; i < 100; ++i) update(10);
    EXPECT_EQ(drawn.rings.size(), 7u) << "adding never repeats";
}

TEST_F(ControlsTest, OneShotKeysHeldInTheSameUpdateAllAct) {
    // An action closes the gate for later updates, not for the other keys of the same one.
    // Blending starts switched on, so its toggle is the one that ends false.
    tap({GLFW_KEY_F2, GLFW_KEY_F3, GLFW_KEY_F8, GLFW_KEY_F9});
    EXPECT_TRUE(controls->switches().showStats);
    EXPECT_TRUE(controls->switches().wireframe);
    EXPECT_TRUE(controls->switches().frustumCulling);
    EXPECT_FALSE(controls->switches().particleBlending);
    tap({GLFW_KEY_F2, GLFW_KEY_F3});
    EXPECT_FALSE(controls->switches().showStats);
    EXPECT_FALSE(controls->switches().wireframe);
    EXPECT_TRUE(controls->switches().frustumCulling);
}

TEST_F(ControlsTest, OneShotGateWorksAcrossTheTickCounterWrap) {
    // Puts the clock 50 ms before 2^32, so the 100 ms gate closed by the next press spans the
    // wrap.
    update(4294967296u - 50u);  // the first update moves nothing, only the clock
    tap({GLFW_KEY_F2}, 0);
    ASSERT_TRUE(controls->switches().showStats);
    // A new press that meets the closed gate; held through the next three updates, it acts in the
    // one where the gate opens.
    input.held.insert(GLFW_KEY_F2);
    update(30);  // ticks 4294967276: 30 ms since the toggle
    EXPECT_TRUE(controls->switches().showStats);
    // Modulo 2^32, 40 - 4294967246 is 90, still under 100. Compared without wrapping, 40 would
    // seem to lie far before the last press.
    update(60);  // wrapped to 40: 90 ms
    ASSERT_LT(controls->ticks(), 100u);
    EXPECT_TRUE(controls->switches().showStats);
    update(20);  // 110 ms
    EXPECT_FALSE(controls->switches().showStats);
}

TEST_F(ControlsTest, KeysActInTableOrder) {
    // B comes after Enter: the race starts, then is declared won.
    tap({GLFW_KEY_ENTER, GLFW_KEY_B});
    EXPECT_EQ(referee->state, GameState::Won);
    // E comes after Enter: Enter leaves the editor, E turns it back on without a restart.
    referee->state = GameState::Lost;
    // Set directly, since going in through E would use up the key under test. Were E handled
    // first, it would leave the editor and Enter would keep it closed.
    controls->editor().editMode = true;
    tap({GLFW_KEY_ENTER, GLFW_KEY_E});
    EXPECT_TRUE(controls->editor().editMode);
    EXPECT_EQ(referee->state, GameState::Playing);
    // C comes after Enter: the referee's copy ends at 255555, not at the old record.
    tap({GLFW_KEY_ENTER, GLFW_KEY_C});
    EXPECT_DOUBLE_EQ(referee->bestTime, 255555.0);
    EXPECT_DOUBLE_EQ(controls->race().bestTime, 255555.0);
}

TEST_F(ControlsTest, MouseTurnsTheCameraAndIsRecentredOnIntegerHalves) {
    // Odd sizes show the integer division: the centre is 500 by 350, not 500.5 by 350.5.
    buildControls(WindowSize{1001, 701});
    input.cursorX = 600.0;  // 100 right of 500
    input.cursorY = 300.0;  // 50 above 350
    update();
    ASSERT_EQ(input.cursorMoves.size(), 1u);
    EXPECT_EQ(input.cursorMoves[0], std::make_pair(500.0, 350.0));
    // 100 pixels at 0.001 radians each give 0.1. The pitch below takes the same speed divided by
    // 1.5, so 50 pixels give about 0.033.
    EXPECT_NEAR(controls->camera().horizontalAngle, 3.14f - 0.1f, 1e-6f) << "right of centre lowers the yaw";
    EXPECT_NEAR(controls->camera().verticalAngle, 0.05f / 1.5f, 1e-6f);
    // Left and below raise the yaw and lower the pitch; a cursor at the centre changes nothing.
    input.cursorX = 400.0;
    input.cursorY = 400.0;
    update();
    EXPECT_NEAR(controls->camera().horizontalAngle, 3.14f, 1e-6f);
    EXPECT_NEAR(controls->camera().verticalAngle, 0.0f, 1e-6f);
    // The cursor is not set again here. Had the last update not put it back at the centre, it
    // would still be 100 pixels to the left and the yaw would grow by another 0.1.
    update();
    EXPECT_NEAR(controls->camera().horizontalAngle, 3.14f, 1e-6f);
}

TEST_F(ControlsTest, ChaseCameraSitsSixAboveAndBehindTheMarbleWhateverItsSpin) {
    update();
    const glm::vec3 marblePosition(physics->getMarbleModelMatrix()[3]);
    EXPECT_EQ(controls->camera().center, marblePosition);
    EXPECT_EQ(controls->camera().eye, controls->camera().position);
    const glm::vec3 offset = controls->camera().eye - marblePosition;
    EXPECT_NEAR(offset.y, 6.0f, 1e-5f);
    EXPECT_NEAR(offset.z, -6.0f, 1e-3f);
    // The yaw of 3.14 falls just short of pi, so a sideways offset of about 0.0096 remains; z
    // differs from -6 by less than 0.00001.
    EXPECT_NEAR(offset.x, 6.0f * std::sin(3.14f), 1e-5f);
    expectMatrixNear(controls->camera().view, glm::lookAt(controls->camera().eye, marblePosition, glm::vec3(0, 1, 0)), 1e-6f);

    // Spinning the marble does not move the camera; vertical mouse movement neither.
    btTransform pose;
    // The new rotation goes in through the motion state with the origin unchanged, so a moved
    // camera could only have followed the spin.
    physics->marbleBody->getMotionState()->getWorldTransform(pose);
    pose.setRotation(btQuaternion(btVector3(1, 1, 0).normalized(), 1.0f));
    physics->marbleBody->getMotionState()->setWorldTransform(pose);
    input.cursorY = 100.0;
    update();
    expectVecNear(controls->camera().eye - controls->camera().center, offset, 1e-5f);
}

TEST_F(ControlsTest, SteeringPushesAlongAgainstAndBesideTheVelocityAtTheWorldPosition) {
    btRigidBody* body = physics->marbleBody;
    btTransform pose;
    body->getMotionState()->getWorldTransform(pose);
    const glm::vec3 p = toGlm(pose.getOrigin());
    // At the origin the torque expected below would be zero whatever the force, and its check
    // would prove nothing.
    ASSERT_NE(p, glm::vec3(0.0f));
    const struct {
        int key;
        glm::vec3 force;
    } cases[] = {
        {GLFW_KEY_W, {0.05f, 0.0f, 0.0f}},
        {GLFW_KEY_S, {-0.05f, 0.0f, 0.0f}},
        {GLFW_KEY_A, {0.0f, 0.0f, -0.05f}},  // left of +x, seen from above with +y up
        {GLFW_KEY_D, {0.0f, 0.0f, 0.05f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        // A body adds up the forces it is given until they are cleared, so without this each case
        // would include the pushes before it.
        body->clearForces();
        // The speed is 2 but the expected push stays 0.05: the velocity gives the direction, not
        // the strength.
        body->setLinearVelocity(btVector3(2, 0, 0));
        input.held = {c.key};
        update();
        expectVecNear(toGlm(body->getTotalForce()), c.force, 1e-4f);
        // The arm of the push is the marble's world position, so the torque is that position
        // crossed with the force.
        expectVecNear(toGlm(body->getTotalTorque()), glm::cross(p, toGlm(body->getTotalForce())), 1e-6f);
    }
    // Two keys add up; the vertical part of the velocity only shortens the push.
    body->clearForces();
    body->setLinearVelocity(btVector3(0, 3, 4));
    input.held = {GLFW_KEY_W, GLFW_KEY_S};
    update();
    // The velocity has length 5 and the direction (0, 0.6, 0.8). The pushes along z cancel, and
    // 0.06 is twice 0.05 * 0.6.
    expectVecNear(toGlm(body->getTotalForce()), glm::vec3(0.0f, 0.06f, 0.0f), 1e-4f);
}

TEST_F(ControlsTest, SteeringAMarbleAtRestAppliesNoForce) {
    btRigidBody* body = physics->marbleBody;
    body->clearForces();
    body->setLinearVelocity(btVector3(0, 0, 0));
    input.held = {GLFW_KEY_W, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_D};
    update();
    const btVector3 force = body->getTotalForce();
    // Normalising a zero velocity divides by zero, and the NaN would spread into the body. This
    // check names that failure before the comparison with zero.
    EXPECT_TRUE(std::isfinite(force.x()) && std::isfinite(force.y()) && std::isfinite(force.z()));
    EXPECT_EQ(toGlm(force), glm::vec3(0.0f));
    EXPECT_EQ(toGlm(body->getTotalTorque()), glm::vec3(0.0f));
}

TEST_F(ControlsTest, SteeringWakesASleepingMarble) {
    btRigidBody* body = physics->marbleBody;
    // Steering takes its direction from the velocity, so the marble needs one even while it is
    // marked asleep.
    body->setLinearVelocity(btVector3(1, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
    ASSERT_FALSE(body->isActive());
    input.held = {GLFW_KEY_W};
    update();
    // Bullet does not move a sleeping body, so a push that left it asleep would have no effect.
    EXPECT_TRUE(body->isActive());
}

TEST_F(ControlsTest, EnterStartsARaceAndCopiesTheBestTime) {
    // From here to the tap, everything Enter should reset gets a value it must not keep:
    // selections out of range, rings taken, a lost race, another speed.
    controls->editor().editMode = true;
    controls->editor().selectedPiece = 3;
    controls->editor().selectedRing = 2;
    referee->bestTime = 1.0;
    referee->collectedRings = {0, 1};
    referee->state = GameState::Lost;
    physics->marbleBody->setLinearVelocity(btVector3(5, 5, 5));
    tap({GLFW_KEY_ENTER});
    EXPECT_EQ(referee->state, GameState::Playing);
    // Comes from the controller's race, which still holds the 5000 of the course file, and
    // replaces the 1.0 set above.
    EXPECT_DOUBLE_EQ(referee->bestTime, 5000.0);
    EXPECT_TRUE(referee->collectedRings.empty());
    EXPECT_EQ(referee->steps - referee->raceStartStep, 1u) << "started in the tap's update, a step before the release";
    EXPECT_FALSE(controls->editor().editMode);
    EXPECT_EQ(controls->editor().selectedPiece, 0u);
    EXPECT_EQ(controls->editor().selectedRing, 0u);
    const glm::mat4 marblePose = physics->getMarbleModelMatrix();
    expectVecNear(glm::vec3(marblePose[3]), glm::vec3(-0.88f, 65.8f, 21.2f), 1e-5f);
    EXPECT_EQ(toGlm(physics->marbleBody->getLinearVelocity()), glm::vec3(-1, 0, 0));
    EXPECT_EQ(controls->camera().center, glm::vec3(marblePose[3])) << "the camera follows the new marble at once";
}

TEST_F(ControlsTest, NAndLeavingTheEditorRestartWithoutCopyingTheBestTime) {
    referee->bestTime = 1.0;
    input.held = {GLFW_KEY_N};
    for (int i = 0; i < 3; ++i) {
        // Filled again before each update, so every round shows a restart of its own and not the
        // result of the first.
        referee->collectedRings = {1};
        update();
        EXPECT_EQ(referee->state, GameState::Playing);
        EXPECT_TRUE(referee->collectedRings.empty());
        EXPECT_EQ(referee->raceStartStep, referee->steps) << "held N renews the start every update";
    }
    input.held.clear();
    // The controller still holds 5000, so a copy like the one Enter makes would show here.
    EXPECT_DOUBLE_EQ(referee->bestTime, 1.0);

    referee->state = GameState::Won;
    // A second value of its own, so that leaving the editor is tested for the copy separately from
    // N.
    referee->bestTime = 2.0;
    enterEditor();
    EXPECT_EQ(referee->state, GameState::Won) << "entering the editor changes no state";
    tap({GLFW_KEY_E});
    EXPECT_FALSE(controls->editor().editMode);
    EXPECT_EQ(referee->state, GameState::Playing);
    EXPECT_DOUBLE_EQ(referee->bestTime, 2.0);
}

TEST_F(ControlsTest, BWinsWithoutTimeAndCSetsBothBestTimes) {
    tap({GLFW_KEY_C});
    EXPECT_DOUBLE_EQ(controls->race().bestTime, 255555.0);
    EXPECT_DOUBLE_EQ(referee->bestTime, 255555.0);
    // C touches the two times alone; no race starts or ends.
    EXPECT_EQ(referee->state, GameState::Start);
    EXPECT_EQ(readTrackText().find("besttime 255555"), std::string::npos) << "C alone does not save";
    tap({GLFW_KEY_B});
    EXPECT_EQ(referee->state, GameState::Won);
    // Winning through B brings no race time with it, so the record stays as C left it.
    EXPECT_DOUBLE_EQ(referee->bestTime, 255555.0);
}

TEST_F(ControlsTest, AFinishWithANewBestStoresItInTheTrackFileOnce) {
    // The event is built by hand and passed straight to follow, so no race has to be driven to its
    // end.
    GameEvent finished{GameEventKind::RaceFinished};
    finished.raceTime = 1234.0;
    finished.won = true;
    finished.newBest = true;
    referee->state = GameState::Won;
    controls->follow({finished});
    EXPECT_DOUBLE_EQ(controls->race().bestTime, 1234.0);
    EXPECT_NE(readTrackText().find("besttime 1234\n"), std::string::npos);
    TrackFileData data;
    ASSERT_TRUE(readTrackFile(trackPath(), data));
    EXPECT_EQ(data.records.size(), 3u) << "the whole course is written";
    // The win screen stays, but the finish was saved: nothing writes the file again.
    ASSERT_EQ(std::remove(trackPath().c_str()), 0);
    for (int i = 0; i < 5; ++i) update();
    EXPECT_FALSE(std::ifstream(trackPath()).good());
    // A lost race is no new best and saves nothing.
    finished.won = false;
    finished.newBest = false;
    // The file is still absent from the check above, so this one would notice a save for the lost
    // race.
    controls->follow({finished});
    EXPECT_FALSE(std::ifstream(trackPath()).good());
}

TEST_F(ControlsTest, EditorOnePlacesAnUnselectedRampAtTheCamera) {
    enterEditor();
    // These coordinates are exact in binary, so the matrices below can be compared for equality.
    controls->camera().position = glm::vec3(3.5f, 7.0f, -2.25f);
    const glm::mat4 straightBefore = drawn.pieces[0]->modelMatrix;
    // One update only: a further one would bob the selection again before it is looked at.
    pressOnce({GLFW_KEY_1});
    ASSERT_EQ(drawn.pieces.size(), 2u);
    EXPECT_EQ(piece(1)->getName(), "ramp");
    EXPECT_EQ(drawn.pieces[1]->modelMatrix, placedAt({3.5f, 7.0f, -2.25f})) << "exactly at the camera, not nudged";
    EXPECT_EQ(physics->trackBodies.size(), 2u);
    expectMatrixNear(physics->getTrackModelMatrix(1), placedAt({3.5f, 7.0f, -2.25f}), 0.0f);
    // Adding does not select, so the new ramp keeps a lift of 0 and the bob stays with the
    // straight.
    EXPECT_EQ(controls->editor().selectedPiece, 0u);
    EXPECT_EQ(drawn.pieces[0]->modelMatrix, straightBefore) << "the bob is drawn only";
    EXPECT_NE(piece(0)->lift, 0.0f) << "the selection is still piece 0";
    EXPECT_EQ(piece(1)->lift, 0.0f);

    tap({GLFW_KEY_0});
    ASSERT_EQ(drawn.rings.size(), 3u);
    EXPECT_EQ(drawn.rings[2]->modelMatrix, placedAt({3.5f, 7.0f, -2.25f}));

    // The editor camera looks one unit ahead along the view direction.
    const glm::vec3 direction(std::sin(3.14f), 0.0f, std::cos(3.14f));
    EXPECT_EQ(controls->camera().eye, controls->camera().position);
    expectVecNear(controls->camera().center, controls->camera().position + direction, 1e-6f);
}

TEST_F(ControlsTest, EditorFliesTheCamera) {
    enterEditor();
    const glm::vec3 start = controls->camera().position;
    input.held = {GLFW_KEY_SPACE};
    // The editor's speed is 6 units per second, so half a second gives 3 units, straight up for
    // Space.
    update(500);
    expectVecNear(controls->camera().position, start + glm::vec3(0, 3, 0), 1e-5f);
    // Assigning replaces Space with Up, so the second flight goes along the view direction alone.
    input.held = {GLFW_KEY_UP};
    update(500);
    expectVecNear(controls->camera().position, start + glm::vec3(0, 3, 0) + 3.0f * glm::vec3(std::sin(3.14f), 0, std::cos(3.14f)),
                  1e-4f);
}

TEST_F(ControlsTest, SelectingWithAnEmptyListEditsNothingAndTheIndexIsRepairedLater) {
    clearCourse();
    enterEditor();
    tap({GLFW_KEY_U});
    EXPECT_FALSE(controls->editor().selectRings);
    // bobDown flips when a selection is nudged, which makes it the sign of whether anything was
    // edited.
    EXPECT_FALSE(controls->editor().bobDown) << "nothing was edited";
    tap({GLFW_KEY_I});
    EXPECT_TRUE(controls->editor().selectRings);
    EXPECT_FALSE(controls->editor().bobDown);

    controls->camera().position = glm::vec3(1, 2, 3);
    // Both keys act in the same update, so the selection must be valid for the piece that has only
    // just been added.
    pressOnce({GLFW_KEY_U, GLFW_KEY_2});  // adds a straight, selects pieces
    ASSERT_EQ(drawn.pieces.size(), 1u);
    EXPECT_EQ(controls->editor().selectedPiece, 0u) << "repaired before use";
    EXPECT_TRUE(controls->editor().bobDown);
    // The bob is drawn only: the piece and its body stay where it was added.
    expectVecNear(glm::vec3(piece(0)->drawnPose()[3]), glm::vec3(1, 2 - 0.03f, 3), 1e-6f);
    EXPECT_EQ(drawn.pieces[0]->modelMatrix, placedAt({1, 2, 3}));
    expectMatrixNear(physics->getTrackModelMatrix(0), placedAt({1, 2, 3}), 0.0f);
}

TEST_F(ControlsTest, SelectionCyclesThroughTheList) {
    enterEditor();
    tap({GLFW_KEY_I});
    EXPECT_EQ(controls->editor().selectedRing, 1u);
    tap({GLFW_KEY_I});
    EXPECT_EQ(controls->editor().selectedRing, 0u);
    tap({GLFW_KEY_U});
    EXPECT_FALSE(controls->editor().selectRings);
    EXPECT_EQ(controls->editor().selectedPiece, 0u) << "one piece: the selection wraps onto itself";
}

TEST_F(ControlsTest, TranslateMovesOneUnitPerSecondAndTenWithKeypadZero) {
    const struct {
        std::set<int> keys;
        glm::vec3 move;
    } cases[] = {
        {{GLFW_KEY_T, GLFW_KEY_KP_4}, {1, 0, 0}},
        {{GLFW_KEY_T, GLFW_KEY_KP_4, GLFW_KEY_KP_0}, {10, 0, 0}},
        {{GLFW_KEY_T, GLFW_KEY_KP_6, GLFW_KEY_KP_9}, {-1, 1, 0}},
        {{GLFW_KEY_T, GLFW_KEY_KP_5}, {0, 0, -1}},
        {{GLFW_KEY_KP_4}, {0, 0, 0}},
    };
    enterEditor();
    update();  // back between nudges
    for (const auto& c : cases) {
        // The cases run on from one another, so each move is measured from where the last one
        // ended.
        const glm::mat4 before = drawn.pieces[0]->modelMatrix;
        input.held = c.keys;
        for (int frame = 0; frame < 60; ++frame) {
            // Calls the controller directly, because whole milliseconds cannot express 1/60 s.
            // Sixty such frames make one second, so the distance moved equals the speed.
            controls->update(1.0 / 60.0);
        }
        input.held.clear();
        expectVecNear(glm::vec3(drawn.pieces[0]->modelMatrix[3]) - glm::vec3(before[3]), c.move, 1e-3f);
        // The collision body has to follow the drawn piece exactly, or the marble would roll on a
        // track that is not where it is seen.
        expectMatrixNear(physics->getTrackModelMatrix(0), drawn.pieces[0]->modelMatrix, 0.0f);
    }
}

TEST_F(ControlsTest, RotatingBothWaysAtOnceKeepsTheOrientation) {
    enterEditor();
    update();
    input.held = {GLFW_KEY_R, GLFW_KEY_KP_4, GLFW_KEY_KP_6};
    for (int frame = 0; frame < 60; ++frame) update(100);
    // Going through mat3 drops the translation, leaving the orientation to compare with the
    // identity.
    expectMatrixNear(glm::mat4(glm::mat3(drawn.pieces[0]->modelMatrix)), glm::mat4(1.0f), 1e-5f);
    // One way alone turns 4 degrees per second about the piece's own +Y.
    input.held = {GLFW_KEY_R, GLFW_KEY_KP_4};
    // Fifty updates of 0.1 s make 5 seconds, which at 4 degrees per second is 20 degrees.
    for (int frame = 0; frame < 50; ++frame) update(100);
    const glm::mat3 turned(drawn.pieces[0]->modelMatrix);
    // A turn by a about +Y makes the first column (cos a, 0, -sin a), so this atan2 gives -a.
    EXPECT_NEAR(std::atan2(turned[0][2], turned[0][0]), -glm::radians(20.0f), 1e-4f);
    expectMatrixNear(physics->getTrackModelMatrix(0), drawn.pieces[0]->modelMatrix, 0.0f);
}

TEST_F(ControlsTest, ScalingGrowsTheSelectedRingWithoutMovingItsBody) {
    enterEditor();
    tap({GLFW_KEY_I});  // ring 1
    // Piece 0 stands for the course's bodies: growing ring 1 must not be taken for an edit of a
    // piece.
    const glm::mat4 pieceBody = physics->getTrackModelMatrix(0);
    input.held = {GLFW_KEY_Z, GLFW_KEY_KP_2};
    for (int frame = 0; frame < 10; ++frame) update(100);
    // The length of the first column is the scale along x. Ten updates of 100 ms at a factor of
    // 1.01 give about 1.1046.
    EXPECT_NEAR(glm::length(glm::vec3(drawn.rings[1]->modelMatrix[0])), std::pow(1.01f, 10.0f), 1e-4f);
    EXPECT_EQ(physics->getTrackModelMatrix(0), pieceBody);
}

// Pieces of one kind share one collision shape: growing one must grow its
// collision alone, where it is drawn, and leave its neighbours' as they were.
TEST_F(ControlsTest, ScalingAPieceScalesItsCollisionAloneAndItsKindKeepsTheSharedShape) {
    clearCourse();
    enterEditor();
    for (const glm::vec3& at : {glm::vec3(0, 0, 0), glm::vec3(20, 0, 0), glm::vec3(40, 0, 0)}) {
        controls->camera().position = at;
        tap({GLFW_KEY_2});
    }
    ASSERT_EQ(drawn.pieces.size(), 3u);
    EXPECT_EQ(physics->liveTrackShapes(), 1u);
    // Taken from piece 1, which is never selected, so it still names the common shape after piece
    // 0 has grown.
    const btCollisionShape* shared = physics->trackBodies[1]->getCollisionShape();
    ASSERT_EQ(shared->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);

    input.held = {GLFW_KEY_Z, GLFW_KEY_KP_2};
    for (int frame = 0; frame < 10; ++frame) update(100);
    input.held.clear();

    const float grown = std::pow(1.01f, 10.0f);
    EXPECT_NEAR(glm::length(glm::vec3(drawn.pieces[0]->modelMatrix[0])), grown, 1e-4f);
    expectMatrixNear(physics->getTrackModelMatrix(0), drawn.pieces[0]->modelMatrix, 1e-5f);
    const btCollisionShape* scaled = physics->trackBodies[0]->getCollisionShape();
    // Bullet's scaled shape wraps a triangle mesh and adds a scale of its own, so piece 0 can grow
    // while the mesh beneath it stays shared.
    ASSERT_EQ(scaled->getShapeType(), SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE);
    EXPECT_EQ(static_cast<const btScaledBvhTriangleMeshShape*>(scaled)->getChildShape(), shared);
    EXPECT_NEAR(scaled->getLocalScaling().x(), grown, 1e-4f);
    for (int neighbour : {1, 2}) {
        EXPECT_EQ(physics->trackBodies[neighbour]->getCollisionShape(), shared) << "piece " << neighbour;
        expectMatrixNear(physics->getTrackModelMatrix(neighbour), drawn.pieces[neighbour]->modelMatrix, 0.0f);
    }
    // The wrapper refers to the common mesh rather than to a copy, so there is still one.
    EXPECT_EQ(physics->liveTrackShapes(), 1u);
}

TEST_F(ControlsTest, ControlSSavesEveryUpdateAndMovesTheCameraBack) {
    enterEditor();
    controls->race().bestTime = 999.0;
    // Removed before each step below, so that finding the file proves that very update wrote it.
    ASSERT_EQ(std::remove(trackPath().c_str()), 0);
    const glm::vec3 start = controls->camera().position;
    input.held = {GLFW_KEY_LEFT_CONTROL, GLFW_KEY_S};
    update(100);
    EXPECT_NE(readTrackText().find("besttime 999\n"), std::string::npos);
    ASSERT_EQ(std::remove(trackPath().c_str()), 0);
    // The keys are still down from the first update; unlike a one-shot key, the save has to happen
    // again.
    update(100);
    EXPECT_TRUE(std::ifstream(trackPath()).good());
    // S also flies backwards while Ctrl is held: two updates of 0.1 s at 6 units per second give
    // about -1.2 along the view direction.
    EXPECT_LT(glm::dot(controls->camera().position - start, glm::vec3(std::sin(3.14f), 0, std::cos(3.14f))), -1.0f);
    input.held = {GLFW_KEY_S};
    ASSERT_EQ(std::remove(trackPath().c_str()), 0);
    update(100);
    EXPECT_FALSE(std::ifstream(trackPath()).good()) << "S alone does not save";
}

TEST_F(ControlsTest, HoldingNInTheEditorPrintsTheYawEveryUpdate) {
    enterEditor();
    input.held = {GLFW_KEY_N};
    testing::internal::CaptureStdout();
    update();
    update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3.14\n3.14\n");
    EXPECT_EQ(referee->state, GameState::Playing) << "N restarts the race as well";
    input.held.clear();
    // Cleared directly, because leaving through E would need updates of its own and would restart
    // the race.
    controls->editor().editMode = false;
    testing::internal::CaptureStdout();
    input.held = {GLFW_KEY_N};
    update();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "race mode prints nothing";
}

}  // namespace
}  // namespace pelk
