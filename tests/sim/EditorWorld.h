#pragma once
// The real controller on a course of its own, with no GL and no window: scripted keys,
// a simulated clock (installed for the test's thread while this lives), and the course's
// pieces, rings and bodies released with it. For the editor's tests.
#include "game/Controls.h"
#include "game/input/Input.h"
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "track/Course.h"
#include "track/DrawnCourse.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelk::test {

class EditorKeys : public Input {
public:
    // Mouse buttons share the frame's numbering below the key codes.
    KeyFrame keys() override {
        KeyFrame frame = KeyFrame::of(held, tapped);
        for (int button : buttons) frame.hold(button);
        return frame;
    }
    void getCursorPos(double& x, double& y) override { x = cursorX, y = cursorY; }
    void setCursorPos(double x, double y) override { cursorX = x, cursorY = y; }
    std::set<int> held;
    std::set<int> tapped;  // pressed and let go within the frame
    std::set<int> buttons;
    double cursorX = 0.0, cursorY = 0.0;  // the window's centre: the view does not turn
};

class EditorWorld {
public:
    // courses: the start screen's set (not owned), or none.
    explicit EditorWorld(const Course& course, CourseSet* courses = nullptr) {
        build("", courses);
        controls->loadCourse(course);
        controls->update(0.0);
    }
    // The controller loads the track file at trackPath as the game does at start.
    explicit EditorWorld(const std::string& trackPath, CourseSet* courses = nullptr) {
        build(trackPath, courses);
        controls->update(0.0);
    }
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // One update ms after the last, with these keys held.
    void update(std::uint32_t ms, const std::set<int>& held) {
        keys.held = held;
        controls->update(ms / 1000.0);
    }
    // Held for one update of `ms`, then released in the next.
    void press(const std::set<int>& held, std::uint32_t ms = 200) {
        update(ms, held);
        update(0, {});
    }

    DrawnCourse drawn;
    PhysicsWorld physics;

private:
    void build(const std::string& trackPath, CourseSet* courses) {
        physics.createGroundBody();
        physics.createMarbleBody();
        ControlsWorld world;
        world.drawn = &drawn;
        world.physicsWorld = &physics;
        world.referee = &referee;
        world.trackPath = trackPath;
        world.courses = courses;
        controls = std::make_unique<Controls>(world);
        controls->setInput(&keys);
    }

public:
    MarbleStandIn marble;
    RaceRules referee{&marble, &drawn};
    EditorKeys keys;
    std::unique_ptr<Controls> controls;
};

// A small course: three pieces in a row and two rings, none of them at the origin.
inline Course smallCourse() {
    Course course;
    const PieceKind kinds[] = {PieceKind::Straight, PieceKind::Left, PieceKind::Ramp};
    for (int i = 0; i < 3; ++i) {
        course.pieces.push_back(
            {kinds[i], glm::translate(glm::mat4(1.0f), glm::vec3(1.0f + i, 2.0f, 3.0f + 8.0f * static_cast<float>(i)))});
    }
    course.rings = {glm::translate(glm::mat4(1.0f), glm::vec3(1, 3, 4)),
                    glm::translate(glm::mat4(1.0f), glm::vec3(2, 3, 12))};
    course.bestTime = 65000.0;
    return course;
}

}  // namespace pelk::test
