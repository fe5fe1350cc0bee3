#include "game/input/KeyTable.h"

#include <GLFW/glfw3.h>

#include <iterator>

namespace pelk {

namespace {

constexpr int none = GLFW_KEY_UNKNOWN;
constexpr Action screenOnly = Action::Count;
const char* const editor = "the editor";

// In the order a refusal names a key's use: the first line with the key says what it is for.
const KeyUse table[] = {
    // Read by the frame loop and the options screen, not the controller.
    {screenOnly, GLFW_KEY_ESCAPE, none, "closing"},
    {screenOnly, GLFW_KEY_O, none, "options"},
    {screenOnly, GLFW_KEY_UP, GLFW_KEY_DOWN, "the options lines"},
    {Action::StartRace, GLFW_KEY_ENTER, none, "start race"},
    {Action::ShowWinScreen, GLFW_KEY_B, none, "the win screen"},
    {Action::ToggleStats, GLFW_KEY_F2, none, "the stats"},
    {Action::ToggleWireframe, GLFW_KEY_F3, none, "wireframe"},
    {Action::ToggleNearestMagnification, GLFW_KEY_F4, none, "texture filters"},
    {Action::ToggleNearestMinification, GLFW_KEY_F5, none, "texture filters"},
    {Action::ToggleParticleBlending, GLFW_KEY_F9, none, "particle blending"},
    {Action::ToggleFrustumCulling, GLFW_KEY_F8, none, "culling"},
    {Action::ToggleEditor, GLFW_KEY_E, none, editor},
    {Action::ResetBestTime, GLFW_KEY_C, none, "best time reset"},
    {Action::PreviousCourse, GLFW_KEY_LEFT, none, "course choice"},
    {Action::NextCourse, GLFW_KEY_RIGHT, none, "course choice"},
    {Action::ShowCourseList, GLFW_KEY_L, none, "course list"},
    {Action::ShowKeys, GLFW_KEY_H, none, "key help"},
    {Action::ToggleFollowCamera, GLFW_KEY_V, none, "follow camera"},
    {Action::ToggleAuthorGhost, GLFW_KEY_F, none, "author's ghost"},
    {Action::WatchReplay, GLFW_KEY_R, none, "the replay"},
    // The race keys the player may move (KeyBindings): their own clashes are the bindings'.
    {Action::QuickRestart, GLFW_KEY_N, none, nullptr},
    {Action::SteerForward, GLFW_KEY_W, none, nullptr},
    {Action::SteerBack, GLFW_KEY_S, none, nullptr},
    {Action::SteerLeft, GLFW_KEY_A, none, nullptr},
    {Action::SteerRight, GLFW_KEY_D, none, nullptr},
    {Action::TogglePause, GLFW_KEY_P, none, nullptr},
    {Action::Respawn, GLFW_KEY_BACKSPACE, none, nullptr},
    {Action::ToggleGhost, GLFW_KEY_G, none, nullptr},
    {Action::ToggleMute, GLFW_KEY_M, none, nullptr},
    // The editor. Its flight keeps W, S, A, D whatever the steering is bound to.
    {Action::FlyForward, GLFW_KEY_W, GLFW_KEY_UP, nullptr},
    {Action::FlyBack, GLFW_KEY_S, GLFW_KEY_DOWN, nullptr},
    {Action::FlyLeft, GLFW_KEY_A, GLFW_KEY_LEFT, nullptr},
    {Action::FlyRight, GLFW_KEY_D, GLFW_KEY_RIGHT, nullptr},
    {Action::FlyUp, GLFW_KEY_SPACE, none, editor},
    {Action::FlyDown, GLFW_KEY_LEFT_SHIFT, none, editor},
    {screenOnly, GLFW_KEY_LEFT_CONTROL, none, editor},
    {Action::SaveTrack, GLFW_KEY_S, none, nullptr, true},
    {Action::Undo, GLFW_KEY_Z, none, nullptr, true},
    {Action::Redo, GLFW_KEY_Y, none, nullptr, true},
    {Action::SaveAsNewCourse, GLFW_KEY_N, none, nullptr, true},
    {Action::AddRing, GLFW_KEY_0, none, editor},
    {Action::AddRamp, GLFW_KEY_1, none, editor},
    {Action::AddStraight, GLFW_KEY_2, none, editor},
    {Action::AddLeftCurve, GLFW_KEY_3, none, editor},
    {Action::AddRightCurve, GLFW_KEY_4, none, editor},
    {Action::SelectNextPiece, GLFW_KEY_U, none, editor},
    {Action::SelectNextRing, GLFW_KEY_I, none, editor},
    {Action::MoveSelection, GLFW_KEY_T, none, editor},
    {Action::RotateSelection, GLFW_KEY_R, none, editor},
    {Action::ScaleSelection, GLFW_KEY_Z, none, editor},
    // For keyboards without a keypad: the arrows (which fly the camera as well), Page Up
    // and Page Down, Home and End, and Left Alt for ten times as fast.
    {Action::Pad4, GLFW_KEY_KP_4, GLFW_KEY_LEFT, editor},
    {Action::Pad6, GLFW_KEY_KP_6, GLFW_KEY_RIGHT, editor},
    {Action::Pad8, GLFW_KEY_KP_8, GLFW_KEY_UP, editor},
    {Action::Pad5, GLFW_KEY_KP_5, GLFW_KEY_DOWN, editor},
    {Action::Pad9, GLFW_KEY_KP_9, GLFW_KEY_PAGE_UP, editor},
    {Action::Pad7, GLFW_KEY_KP_7, GLFW_KEY_PAGE_DOWN, editor},
    {Action::Pad1, GLFW_KEY_KP_1, GLFW_KEY_HOME, editor},
    {Action::Pad2, GLFW_KEY_KP_2, GLFW_KEY_END, editor},
    {Action::PadFaster, GLFW_KEY_KP_0, GLFW_KEY_LEFT_ALT, editor},
    {Action::GenerateCourse, GLFW_KEY_K, none, editor},
    {Action::DeleteSelection, GLFW_KEY_DELETE, none, editor},
    {Action::JoinPiece, GLFW_KEY_J, none, editor},
    {Action::CheckCourse, GLFW_KEY_X, none, editor},
    {Action::FrameSelection, GLFW_KEY_PERIOD, none, editor},
    // G chooses J's kind in the editor: only the ghost, whose key it is, may have it (KeyBindings).
    {Action::ChooseJoinKind, GLFW_KEY_G, none, nullptr},
    {Action::PickInView, GLFW_MOUSE_BUTTON_LEFT, none, nullptr},
};

}  // namespace

const KeyUse* KeyTable::begin() const { return std::begin(table); }
const KeyUse* KeyTable::end() const { return std::end(table); }

const char* KeyTable::reservedFor(int key) {
    for (const KeyUse& line : table) {
        if (line.use && (line.key == key || line.otherKey == key)) return line.use;
    }
    return nullptr;
}

}  // namespace pelk
