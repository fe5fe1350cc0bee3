#pragma once
#include "game/input/ActionPresses.h"
#include "game/race/AutoPutBack.h"
#include "game/camera/ChaseCamera.h"
#include "game/ControlsWorld.h"
#include "game/courses/CoursePicker.h"
#include "game/race/DebugSwitches.h"
#include "game/editor/EditorTools.h"
#include "game/camera/FollowCamera.h"
#include "game/race/GameEvent.h"
#include "game/editor/JoinPreviewLooks.h"
#include "game/race/LiveCourse.h"
#include "game/race/MarbleSteering.h"
#include "game/input/PlayerActions.h"
#include "game/race/PauseState.h"
#include "game/race/Respawn.h"
#include "game/RaceFlow.h"
#include "game/editor/TrackEditor.h"
#include "track/Course.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

// The game's controller: reads the player's actions (keyboard and mouse, a gamepad, or
// the autopilot) and runs one update through its parts in a fixed order: the race flow,
// the debug switches, the editor, the steering and the chase camera. It draws nothing:
// without the shared programs (no GL) the course is only placements and bodies.
class Controls {
    // The parts come first, in the order they are built: each takes those above it.
    // The devices' actions (or the autopilot's), apart from what they do.
    PlayerActions actions;
    PhysicsWorld* physicsWorld;
    RaceRules* referee;
    GameEvents pending;
    ActionPresses actionPresses;
    ChaseCamera chase;
    LiveCourse live;  // the course: pieces, rings, their instances and bodies
    TrackEditor trackEditor;
    RaceFlow raceFlow;  // loads the world's track as it is built
    EditorTools tools;  // undo, redo, Delete, J, X and the editor's display
    CoursePicker coursePicker;
    DebugSwitches debugSwitches;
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
    // Loads the world's track into the world's drawn course. The world's referee is the
    // one whose race this controller starts and whose best time it keeps. log (not owned):
    // where the controller's parts say what the player reads on the console (a private
    // race's from its worker).
    Controls(const ControlsWorld& world, platform::Log& log);
    virtual ~Controls() = default;
    // The parts refer to each other.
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

    // Each part owns its state, kept together with the code that changes it; the game, its
    // screens and the tests read and set it there.
    // The race flow: the best time and the track file.
    RaceFlow& race() { return raceFlow; }
    const RaceFlow& race() const { return raceFlow; }
    // The camera: its matrices, where it stands and looks, the mouse look the options tune.
    ChaseCamera& camera() { return chase; }
    const ChaseCamera& camera() const { return chase; }
    // E: the editor, its selection and flying speed.
    TrackEditor& editor() { return trackEditor; }
    const TrackEditor& editor() const { return trackEditor; }
    // F2 F3 F4 F5 F9 F8, G, F and M: the drawing switches, the ghosts and the sound.
    DebugSwitches& switches() { return debugSwitches; }
    const DebugSwitches& switches() const { return debugSwitches; }
    // Left and Right, L and H on the start screen: the course chosen, the list and the keys shown.
    CoursePicker& picker() { return coursePicker; }
    const CoursePicker& picker() const { return coursePicker; }
    // The one-shot actions: the controller's clock at the last one that acted.
    const ActionPresses& presses() const { return actionPresses; }
    // The world's drawn pieces and rings, which this controller fills and edits.
    DrawnCourse& drawn() { return live.drawn(); }
    const DrawnCourse& drawn() const { return live.drawn(); }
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
    // The player's race keys on the keyboard (the options screen moves them).
    void bindRaceKeys(const KeyBindings& keys) { actions.bindRaceKeys(keys); }
    // What the screens name the race keys by.
    const KeyBindings& raceKeys() const { return actions.raceKeys(); }
    // The window took another size: the camera's proportions and the cursor's centre follow.
    void resize(WindowSize size) {
        chase.resize(size);
        actions.resize(size);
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
    // The pieces and rings as they stand, without a copy (the best time is the race flow's).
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
    void setInput(Input* replacement) { actions.setInput(replacement); }
    // Tests replace the player's gamepad; not owned. nullptr restores the world's.
    void setGamepad(GamepadInput* replacement) { actions.setGamepad(replacement); }
    // Another source of actions (the autopilot); not owned. nullptr restores the keyboard
    // and mouse with the gamepad.
    void setActionSource(ActionSource* source) { actions.setSource(source); }
    // The player's own source (the keyboard and mouse with the gamepad): what watching a
    // replay reads its keys from while the replay drives the controller.
    ActionSource* playerActions() { return actions.player(); }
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
    std::optional<float> startHeading() const { return trackEditor.startHeading(); }
};

}  // namespace pelk
