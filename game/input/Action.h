#pragma once
#include <bitset>
#include <cstddef>

namespace pelk {

// What the player asks of the controller, whatever device asks it. The keyboard and
// mouse are one source (KeyboardMouseActions), a gamepad another (GamepadActions); the
// game reads both at once (CombinedActions). The autopilot is a source too.
enum class Action : int {
    // Race flow and switches: act once per press.
    StartRace,        // Enter
    ShowWinScreen,    // B
    ToggleStats,      // F2
    ToggleWireframe,  // F3
    ToggleNearestMagnification,  // F4
    ToggleNearestMinification,   // F5
    ToggleParticleBlending,      // F9
    ToggleFrustumCulling,        // F8
    ToggleEditor,     // E
    ResetBestTime,    // C
    // Held.
    QuickRestart,     // N (in the editor it also prints the camera's yaw)
    SteerForward,     // W
    SteerBack,        // S
    SteerLeft,        // A
    SteerRight,       // D
    // The editor.
    FlyForward,       // W or Up
    FlyBack,          // S or Down
    FlyLeft,          // A or Left
    FlyRight,         // D or Right
    FlyUp,            // Space
    FlyDown,          // Left Shift
    SaveTrack,        // Left Ctrl + S
    AddRing,          // 0
    AddRamp,          // 1
    AddStraight,      // 2
    AddLeftCurve,     // 3
    AddRightCurve,    // 4
    SelectNextPiece,  // U
    SelectNextRing,   // I
    MoveSelection,    // T
    RotateSelection,  // R
    ScaleSelection,   // Z
    Pad4,             // keypad 4 or Left
    Pad6,             // keypad 6 or Right
    Pad8,             // keypad 8 or Up
    Pad5,             // keypad 5 or Down
    Pad9,             // keypad 9 or Page Up
    Pad7,             // keypad 7 or Page Down
    Pad1,             // keypad 1 or Home
    Pad2,             // keypad 2 or End
    PadFaster,        // keypad 0 or Left Alt
    ToggleGhost,      // G
    ToggleMute,       // M
    GenerateCourse,   // K, in the editor
    Undo,             // Left Ctrl + Z, in the editor (Z then scales nothing)
    Redo,             // Left Ctrl + Y, in the editor
    DeleteSelection,  // Delete, in the editor
    JoinPiece,        // J, in the editor: a piece at the selected piece's exit
    CheckCourse,      // X, in the editor: the autopilot races the course
    PickInView,       // left mouse button, in the editor: selects what the view's centre shows
    ChooseJoinKind,   // G, in the editor: the next kind for J (there G leaves the ghost alone)
    // The start screen's course choice and lists.
    PreviousCourse,   // Left, gamepad d-pad left
    NextCourse,       // Right, gamepad d-pad right
    ShowCourseList,   // L
    ShowKeys,         // H
    TogglePause,      // P, in a race
    Respawn,          // Backspace, in a race: back to the last ring taken
    ToggleFollowCamera,  // V
    ToggleAuthorGhost,   // F: the autopilot's run of the course
    SaveAsNewCourse,     // Left Ctrl + N, in the editor (N then restarts nothing)
    WatchReplay,         // R on the start, win and lose screens: the course's best run again
    FrameSelection,      // . (full stop), in the editor: the camera looks at the selection again
    Count
};

constexpr std::size_t actionCount = static_cast<std::size_t>(Action::Count);

// One update's worth of input: the actions held, the presses that began in it (held
// still or already let go: a tap between two frames), and how far the view turned, in
// mouse pixels (positive x turns left, positive y looks up, as the cursor moving
// left and up from the window's centre does).
struct ActionState {
    std::bitset<actionCount> held;
    std::bitset<actionCount> began;
    double lookX = 0.0;
    double lookY = 0.0;

    bool isHeld(Action action) const { return held.test(static_cast<std::size_t>(action)); }
    bool hasBegun(Action action) const { return began.test(static_cast<std::size_t>(action)); }
    void set(Action action, bool on = true) { held.set(static_cast<std::size_t>(action), on); }
    // A press that began in this update: the action acts once even if already released.
    void press(Action action, bool on = true) { began.set(static_cast<std::size_t>(action), on); }
    // Neither held nor pressed.
    void clear(Action action) {
        set(action, false);
        press(action, false);
    }
};

// Where the controller's actions come from; asked once per controller update.
class ActionSource {
public:
    virtual ~ActionSource() = default;
    virtual void poll(ActionState& state) = 0;
    // Between the sub-steps of a long frame: a source that sees the marble all along (the
    // autopilot) may change the steering it holds. A player's devices are read once a frame.
    virtual void steerBetweenFrames(ActionState& /*state*/) {}
};

}  // namespace pelk
