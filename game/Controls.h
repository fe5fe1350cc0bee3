#pragma once
#include "game/Action.h"
#include "game/CombinedActions.h"
#include "game/GameEvent.h"
#include "game/GamepadActions.h"
#include "game/KeyboardMouseActions.h"
#include "game/NoDevices.h"
#include "platform/FileStamp.h"
#include "track/Course.h"
#include "track/TrackSaveGuard.h"

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace pelk {

class ShaderProgram;
class PhysicsWorld;
class RaceRules;
namespace scene {
class SceneObject;
class Ring;
}  // namespace scene

// What a controller works on. The game's controller gets the game's course lists,
// programs, physics world, the player's track file and devices; a private race (the
// autopilot proving a generated course) brings its own and no programs (no GL).
struct ControlsWorld {
    std::vector<scene::SceneObject*>* trackList = nullptr;
    std::vector<scene::Ring*>* ringList = nullptr;
    ShaderProgram* normalmapProgram = nullptr;
    ShaderProgram* defaultProgram = nullptr;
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
};

// The game's controller: the player's actions, steering, the chase camera, debug
// switches, race starts, the best time, the track file and the editor mode. It draws
// nothing: without the shared programs (no GL) the course is only placements and bodies.
class Controls {
public:
    // Loads the world's track. The world's referee is the one whose race this controller
    // starts and whose best time it keeps.
    Controls(GLFWwindow* window, const ControlsWorld& world);
    virtual ~Controls();

    void update();
    void loadTrack(std::string path);
    // Adds the course's pieces and rings and takes its best time, as loading a file does.
    void loadCourse(const Course& course);
    // Every piece, ring and body goes; the course's records and best time come in.
    void replaceCourse(const Course& course);
    // The course as it stands: every piece and ring at rest (not bobbed), and the best time.
    Course course() const;
    void saveTrack(std::string path);
    void startRace(bool copyBest);
    // Appends what the controller did since the last call (editor, C, M, K, a new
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

    double bestTime = 0.0;
    bool showStats = false;
    bool particleBlending = true;
    bool wireframe = false;
    bool nearestMagnification = false;
    bool nearestMinification = false;
    bool frustumCulling = false;
    glm::vec3 eye{0.0f};
    glm::vec3 center{0.0f};
    GLFWwindow* window = nullptr;
    std::vector<scene::SceneObject*>* trackList = nullptr;
    std::vector<scene::Ring*>* ringList = nullptr;
    std::uint32_t selectedPiece = 0;
    std::uint32_t selectedRing = 0;
    bool bobDown = false;
    ShaderProgram* normalmapProgram = nullptr;
    ShaderProgram* defaultProgram = nullptr;
    PhysicsWorld* physicsWorld = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection;
    double lastKeyTime = 0.0;  // tick count of the last one-shot action
    glm::vec3 position{0.0f};
    float horizontalAngle = 3.14f;
    float verticalAngle = 0.0f;
    float fieldOfView = 45.0f;
    float speed = 6.0f;
    float mouseSpeed = 0.001f;
    RaceRules* myCollision = nullptr;
    std::string trackPath;
    bool editMode = false;
    // Beyond the keys of old: G shows or hides the best run's ghost, M mutes the sound.
    // K in the editor asks for a newly generated course (CourseRequested); whoever can
    // generate one answers with replaceCourse.
    bool showGhost = true;
    bool soundMuted = false;
    bool selectRings = false;

private:
    void applySteering(float angle);
    void editorStep(float deltaTime, bool keyReady, const glm::vec3& direction, const glm::vec3& right,
                    const glm::vec3& up);
    bool oneShot(Action action, bool keyReady, std::uint32_t now);
    // Puts the object the selection's bob left 0.03 low back at its rest pose.
    void settleSelection();
    glm::mat4 restPose(const scene::SceneObject* object) const;
    bool held(Action action) const { return actions.isHeld(action); }

    // What the world gave, for setInput and setGamepad to come back to.
    NoDevices noDevices;
    Input* worldInput;
    GamepadInput* worldGamepad;
    KeyboardMouseActions keyboardMouse;
    GamepadActions gamepad;
    // The player's source: the keyboard and mouse, or a gamepad, or both at once.
    CombinedActions keyboardMouseOrGamepad;
    ActionSource* actionSource = nullptr;
    ActionState actions;
    // One-shot actions act once per press: which presses have acted, and when each began.
    std::bitset<actionCount> wasHeld;
    std::bitset<actionCount> pressActed;
    std::uint32_t pressStart[actionCount] = {};
    // The object the bob has moved down (while bobDown), and its body (-1 for a ring).
    scene::SceneObject* bobbed = nullptr;
    int bobbedBody = -1;
    // What the last successful save wrote, and where.
    std::string lastSavedPath;
    std::string lastSavedContent;
    FileStamp lastSavedStamp;
    TrackSaveGuard saveGuard;
    bool hasPreviousTime = false;
    double previousTime = 0.0;
    GameEvents pending;
};

}  // namespace pelk
