#pragma once
#include "game/input/ActionPresses.h"
#include "game/race/AutoPutBack.h"
#include "game/camera/ChaseCamera.h"
#include "game/input/CombinedActions.h"
#include "game/ControlsWorld.h"
#include "game/courses/CoursePicker.h"
#include "game/race/DebugSwitches.h"
#include "game/input/EditorGamepadActions.h"
#include "game/editor/EditorTools.h"
#include "game/camera/FollowCamera.h"
#include "game/race/GameEvent.h"
#include "game/input/GamepadActions.h"
#include "game/editor/JoinPreviewLooks.h"
#include "game/input/KeyboardMouseActions.h"
#include "game/race/LiveCourse.h"
#include "game/race/MarbleSteering.h"
#include "game/input/NoDevices.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "game/race/RaceFlow.h"
#include "game/editor/TrackEditor.h"
#include "track/Course.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace pelk {

// The game's controller: reads the player's actions (keyboard and mouse, a gamepad, or
// the autopilot) and runs one update through its parts in a fixed order: the race flow,
// the debug switches, the editor, the steering and the chase camera. It draws nothing:
// without the shared programs (no GL) the course is only placements and bodies.
class Controls {
    // The parts come first: the names below are bound to them as they are built.
    NoDevices noDevices;
    // What the world gave, for setInput and setGamepad to come back to.
    Input* worldInput;
    GamepadInput* worldGamepad;
    KeyboardMouseActions keyboardMouse;
    GamepadActions gamepad;
    EditorGamepadActions editorGamepad;  // the pad's actions with the editor's on top
    // The player's source: the keyboard and mouse, or a gamepad, or both at once.
    CombinedActions keyboardMouseOrGamepad;
    ActionSource* actionSource;
    GameEvents pending;
    ActionPresses presses;
    ChaseCamera camera;
    LiveCourse live;  // the course: pieces, rings, their instances and bodies
    TrackEditor editor;
    RaceFlow raceFlow;  // loads the world's track as it is built
    EditorTools tools;  // undo, redo, Delete, J, X and the editor's display
    CoursePicker picker;
    DebugSwitches switches;
    MarbleSteering steering;
    PauseState pause;
    Respawn respawn;
    FollowCamera followCamera;
    AutoPutBack autoPutBack;
    JoinPreviewLooks previewLooks;
    // The last update's actions as polled, and the camera's angles after its look.
    ActionState taken;
    glm::vec2 takenAngles{0.0f};
    // The controller's clock: the frame time handed to update, in whole milliseconds
    // modulo 2^32 (the rest carried), for key gates, repeats, notes and save retries.
    std::uint32_t clockTicks = 0;
    double clockCarry = 0.0;
    bool updatedBefore = false;

public:
    // Loads the world's track. The world's referee is the one whose race this controller
    // starts and whose best time it keeps.
    Controls(GLFWwindow* window, const ControlsWorld& world);
    virtual ~Controls() = default;
    // The names below refer into this controller's own parts.
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // One update of dt seconds (the frame time handed down); the first moves nothing, as
    // its frame covers the game's setup.
    void update(double dt);
    // What the whole step did (the referee's finish included): saving and records follow it.
    void follow(const GameEvents& happened);
    // The controller's clock in milliseconds (modulo 2^32): what its key gates and the
    // editor's notes count.
    std::uint32_t ticks() const { return clockTicks; }
    // P: whether the race is paused; the simulation holds the world and the clock.
    PauseState& pausing() { return pause; }
    const PauseState& pausing() const { return pause; }
    // Backspace: the marble back at the last ring taken; the fall notice.
    Respawn& respawning() { return respawn; }
    const Respawn& respawning() const { return respawn; }
    // V: the race camera eases behind the marble's travel (off: the fixed yaw).
    FollowCamera& following() { return followCamera; }
    const FollowCamera& following() const { return followCamera; }
    // The player's option: a fall puts the marble back by itself a second later.
    AutoPutBack& autoPuttingBack() { return autoPutBack; }
    const AutoPutBack& autoPuttingBack() const { return autoPutBack; }
    // The mouse look, which the player's options tune.
    ChaseCamera& chaseCamera() { return camera; }
    // The player's race keys on the keyboard (the options screen moves them).
    void bindRaceKeys(const KeyBindings& keys) { keyboardMouse.bind(keys); }
    // What the screens name the race keys by.
    const KeyBindings& raceKeys() const { return keyboardMouse.boundKeys(); }
    // The window took another size: the camera's proportions and the cursor's centre follow.
    void resize(WindowSize size) {
        camera.resize(size);
        keyboardMouse.resize(size);
    }
    // The steering keys of this update push again (the physics cleared its forces).
    void steerAgain();
    void loadTrack(std::string path);
    // The course's pieces and rings in place of the live ones, with its best time, as
    // loading a file does: what it holds counts as saved.
    void loadCourse(const Course& course);
    // A whole new course (a generated one): its pieces, rings and best time come in, no
    // ring counts as taken and the selection goes back to the first; unsaved until saved.
    void replaceCourse(const Course& course);
    // The course as it stands: every piece and ring at rest (not bobbed), and the best time.
    Course course() const;
    // The pieces and rings as they stand, without a copy (the best time is bestTime).
    const Course& layout() const { return live.layout(); }
    // An edit from outside the editor's keys (a tool, a test), through the same one path.
    void editCourse(const CourseEdit& edit) { live.apply(edit); }
    bool saveTrack(std::string path);
    void startRace(bool copyBest);
    // Brings in course index of the world's set, as Left and Right on the start screen do;
    // false without a set or for an index beyond it.
    bool chooseCourse(std::size_t index);
    // Appends what the controller did since the last call (editor, C, M, F4, F5, K, a new
    // course), in order, and forgets it.
    void takeEvents(GameEvents& into);
    // Tests replace the player's keys and cursor; not owned. nullptr restores the world's.
    // Also brings back the keyboard and mouse with the gamepad.
    void setInput(Input* replacement);
    // Tests replace the player's gamepad; not owned. nullptr restores the world's.
    void setGamepad(GamepadInput* replacement);
    // Another source of actions (the autopilot); not owned. nullptr restores the keyboard
    // and mouse with the gamepad.
    void setActionSource(ActionSource* source);
    // The player's own source (the keyboard and mouse with the gamepad): what watching a
    // replay reads its keys from while the replay drives the controller.
    ActionSource* playerActions() { return &keyboardMouseOrGamepad; }
    // What the last update took from its source, and the camera's yaw and pitch once the
    // look had turned it: a replay gives these back (the angles set, no look) to race it again.
    const ActionState& takenActions() const { return taken; }
    float takenYaw() const { return takenAngles.x; }
    float takenPitch() const { return takenAngles.y; }
    // The editor's undo, redo, join, check and display.
    EditorTools& editorTools() { return tools; }
    // How J's preview draws a kind the course holds no piece of; null without looks.
    const scene::ObjectLook* joinPreviewLook(PieceKind kind) { return previewLooks.look(kind); }
    // The look the editor's start marker is drawn with.
    const scene::ObjectLook* startMarkerLook() { return previewLooks.ringLook(); }
    // Where the marble starts, and the way it sets off (nothing: no piece under the start).
    std::optional<float> startHeading() const { return editor.startHeading(); }

    // What the world gave; the parts hold the same.
    GLFWwindow* window = nullptr;
    std::vector<scene::SceneObject*>* trackList = nullptr;
    std::vector<scene::Ring*>* ringList = nullptr;
    const scene::CourseLooks* looks = nullptr;
    PhysicsWorld* physicsWorld = nullptr;
    RaceRules* myCollision = nullptr;
    CourseSet* courses = nullptr;  // the set the start screen chooses from, or none

    // Each part owns its state, kept together with the code that changes it; the game, its
    // screens and the tests read and set it under the controller's names, so each name
    // is a reference into its part.
    // The race flow: the best time and the track file.
    double& bestTime;
    std::string& trackPath;
    // The camera.
    glm::mat4& view;
    glm::mat4& projection;
    glm::vec3& eye;
    glm::vec3& center;
    glm::vec3& position;
    float& horizontalAngle;
    float& verticalAngle;
    float& fieldOfView;
    float& mouseSpeed;
    // The editor.
    bool& editMode;
    float& speed;
    std::uint32_t& selectedPiece;
    std::uint32_t& selectedRing;
    bool& selectRings;
    bool& bobDown;
    // The switches. G shows or hides the best run's ghost, M mutes the sound.
    bool& showStats;
    bool& wireframe;
    bool& nearestMagnification;
    bool& nearestMinification;
    bool& particleBlending;
    bool& frustumCulling;
    bool& showGhost;
    bool& showAuthorGhost;  // F
    bool& soundMuted;
    // The one-shot actions: the controller's clock at the last one that acted.
    double& lastKeyTime;
    // L and H on the start screen: the course list, every key.
    bool& showCourseList;
    bool& showKeys;
};

}  // namespace pelk
