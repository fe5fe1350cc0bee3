#pragma once
#include "platform/WindowSize.h"

#include <string>

namespace pelk {

namespace platform {
class FolderLock;
}  // namespace platform

class CourseSet;
struct DrawnCourse;

class GamepadInput;
class Input;
class PhysicsWorld;
class RaceRules;
namespace scene {
class CourseLooks;
}  // namespace scene

// What a controller works on. The game's controller gets the game's drawn course,
// looks, physics world, the player's track file and devices; a private race (the
// autopilot proving a generated course) brings its own and no looks (no GL).
struct ControlsWorld {
    DrawnCourse* drawn = nullptr;  // the pieces and rings the controller fills; not owned
    const scene::CourseLooks* looks = nullptr;  // none: the course is not drawn (no GL)
    PhysicsWorld* physicsWorld = nullptr;
    RaceRules* referee = nullptr;
    std::string trackPath;  // loaded at construction and saved to; empty: neither
    // The player's devices (the window's keys and cursor, the first gamepad); not owned.
    // Without them the player presses nothing.
    Input* keyboardAndMouse = nullptr;
    GamepadInput* gamepad = nullptr;
    // The player's folder lock (not owned): while another game holds it, the track is
    // never saved. nullptr: no lock is kept.
    const platform::FolderLock* saveLock = nullptr;
    // The window the camera projects onto and the cursor is centred in.
    WindowSize windowSize;
    // The set of courses the start screen chooses from, with the player's records (not
    // owned). nullptr: the world's track is the only course and no records are kept.
    CourseSet* courses = nullptr;
};

}  // namespace pelk
