/*
 * Builds a controller with its physics world, referee and course, and drives it with frame times
 * the caller gives. The world and rules are made before the controller, which gets plain pointers
 * to them, so taking apart starts with the controller. The course is cleared by one of two routes,
 * depending on whether a controller is alive.
 */
#include "tests/support/ControllerRig.h"

#include "platform/DataPaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pelk::test {

void ControllerRig::start(const scene::CourseLooks* looks) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the controller is built.
    std::ofstream(trackPath(), std::ios::trunc) << courseText;
    courseLooks = looks;
    physics = std::make_unique<PhysicsWorld>();
    physics->createGroundBody();
    physics->createMarbleBody();
    rules = std::make_unique<RaceRules>(&marble, &drawn);
    referee = rules.get();

    buildControls(window);
}

void ControllerRig::buildControls(WindowSize size) {
    if (controls) {
        controls.reset();
        clearCourse();
    }
    testing::internal::CaptureStdout();
    controls = std::make_unique<Controls>(ControlsWorld{&drawn, courseLooks, physics.get(), referee, data::trackFile,
                                                        &input, &gamepad, nullptr, size},
                                          console);
    constructionOutput = testing::internal::GetCapturedStdout();
    controls->setInput(&input);
    controls->setGamepad(&gamepad);
}

void ControllerRig::stop() {
    controls.reset();
    // Must come before physics goes, as the bodies are removed from it; the null check inside lets
    // this run after a start that never happened.
    clearCourse();
    referee = nullptr;
    rules.reset();
    physics.reset();
    courseLooks = nullptr;
}

void ControllerRig::clearCourse() {
    // A live controller lets its course go through its own path: the lists follow it.
    if (controls) return controls->editCourse(CourseEdit::replace(Course{}));
    drawn.pieces.clear();
    drawn.rings.clear();
    if (physics) physics->removeAllTrackBodies();
}

void ControllerRig::update(std::uint32_t milliseconds) {
    referee->stepped(1);
    controls->update(milliseconds / 1000.0);
}

void ControllerRig::tap(std::initializer_list<int> keys, std::uint32_t milliseconds) {
    input.held.insert(keys);
    update(milliseconds);
    for (int key : keys) input.held.erase(key);
    update(0);
}

std::string ControllerRig::trackPath() const { return "PELK_Zorvel/Tracks/1.track"; }

}  // namespace pelk::test
