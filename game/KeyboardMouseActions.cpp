#include "game/KeyboardMouseActions.h"

#include "game/Input.h"

#include <GLFW/glfw3.h>

#include <array>

namespace pelk {

namespace {

struct KeyBinding {
    Action action;
    int key;
    int otherKey;  // a second key for the same action, or GLFW_KEY_UNKNOWN
};

const KeyBinding bindings[] = {
    {Action::StartRace, GLFW_KEY_ENTER, GLFW_KEY_UNKNOWN},
    {Action::ShowWinScreen, GLFW_KEY_B, GLFW_KEY_UNKNOWN},
    {Action::ToggleStats, GLFW_KEY_F2, GLFW_KEY_UNKNOWN},
    {Action::ToggleWireframe, GLFW_KEY_F3, GLFW_KEY_UNKNOWN},
    {Action::ToggleNearestMagnification, GLFW_KEY_F4, GLFW_KEY_UNKNOWN},
    {Action::ToggleNearestMinification, GLFW_KEY_F5, GLFW_KEY_UNKNOWN},
    {Action::ToggleParticleBlending, GLFW_KEY_F9, GLFW_KEY_UNKNOWN},
    {Action::ToggleFrustumCulling, GLFW_KEY_F8, GLFW_KEY_UNKNOWN},
    {Action::ToggleEditor, GLFW_KEY_E, GLFW_KEY_UNKNOWN},
    {Action::ResetBestTime, GLFW_KEY_C, GLFW_KEY_UNKNOWN},
    {Action::QuickRestart, GLFW_KEY_N, GLFW_KEY_UNKNOWN},
    {Action::SteerForward, GLFW_KEY_W, GLFW_KEY_UNKNOWN},
    {Action::SteerBack, GLFW_KEY_S, GLFW_KEY_UNKNOWN},
    {Action::SteerLeft, GLFW_KEY_A, GLFW_KEY_UNKNOWN},
    {Action::SteerRight, GLFW_KEY_D, GLFW_KEY_UNKNOWN},
    {Action::FlyForward, GLFW_KEY_W, GLFW_KEY_UP},
    {Action::FlyBack, GLFW_KEY_S, GLFW_KEY_DOWN},
    {Action::FlyLeft, GLFW_KEY_A, GLFW_KEY_LEFT},
    {Action::FlyRight, GLFW_KEY_D, GLFW_KEY_RIGHT},
    {Action::FlyUp, GLFW_KEY_SPACE, GLFW_KEY_UNKNOWN},
    {Action::FlyDown, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_UNKNOWN},
    {Action::AddRing, GLFW_KEY_0, GLFW_KEY_UNKNOWN},
    {Action::AddRamp, GLFW_KEY_1, GLFW_KEY_UNKNOWN},
    {Action::AddStraight, GLFW_KEY_2, GLFW_KEY_UNKNOWN},
    {Action::AddLeftCurve, GLFW_KEY_3, GLFW_KEY_UNKNOWN},
    {Action::AddRightCurve, GLFW_KEY_4, GLFW_KEY_UNKNOWN},
    {Action::SelectNextPiece, GLFW_KEY_U, GLFW_KEY_UNKNOWN},
    {Action::SelectNextRing, GLFW_KEY_I, GLFW_KEY_UNKNOWN},
    {Action::MoveSelection, GLFW_KEY_T, GLFW_KEY_UNKNOWN},
    {Action::RotateSelection, GLFW_KEY_R, GLFW_KEY_UNKNOWN},
    {Action::WatchReplay, GLFW_KEY_R, GLFW_KEY_UNKNOWN},
    {Action::ScaleSelection, GLFW_KEY_Z, GLFW_KEY_UNKNOWN},
    // For keyboards without a keypad: the arrows (which fly the camera as well), Page Up
    // and Page Down, Home and End, and Left Alt for ten times as fast.
    {Action::Pad4, GLFW_KEY_KP_4, GLFW_KEY_LEFT},
    {Action::Pad6, GLFW_KEY_KP_6, GLFW_KEY_RIGHT},
    {Action::Pad8, GLFW_KEY_KP_8, GLFW_KEY_UP},
    {Action::Pad5, GLFW_KEY_KP_5, GLFW_KEY_DOWN},
    {Action::Pad9, GLFW_KEY_KP_9, GLFW_KEY_PAGE_UP},
    {Action::Pad7, GLFW_KEY_KP_7, GLFW_KEY_PAGE_DOWN},
    {Action::Pad1, GLFW_KEY_KP_1, GLFW_KEY_HOME},
    {Action::Pad2, GLFW_KEY_KP_2, GLFW_KEY_END},
    {Action::PadFaster, GLFW_KEY_KP_0, GLFW_KEY_LEFT_ALT},
    {Action::ToggleGhost, GLFW_KEY_G, GLFW_KEY_UNKNOWN},
    {Action::ToggleMute, GLFW_KEY_M, GLFW_KEY_UNKNOWN},
    {Action::GenerateCourse, GLFW_KEY_K, GLFW_KEY_UNKNOWN},
    {Action::DeleteSelection, GLFW_KEY_DELETE, GLFW_KEY_UNKNOWN},
    {Action::JoinPiece, GLFW_KEY_J, GLFW_KEY_UNKNOWN},
    {Action::CheckCourse, GLFW_KEY_X, GLFW_KEY_UNKNOWN},
    {Action::ChooseJoinKind, GLFW_KEY_G, GLFW_KEY_UNKNOWN},
    {Action::PreviousCourse, GLFW_KEY_LEFT, GLFW_KEY_UNKNOWN},
    {Action::NextCourse, GLFW_KEY_RIGHT, GLFW_KEY_UNKNOWN},
    {Action::ShowCourseList, GLFW_KEY_L, GLFW_KEY_UNKNOWN},
    {Action::ShowKeys, GLFW_KEY_H, GLFW_KEY_UNKNOWN},
    {Action::TogglePause, GLFW_KEY_P, GLFW_KEY_UNKNOWN},
    {Action::Respawn, GLFW_KEY_BACKSPACE, GLFW_KEY_UNKNOWN},
    {Action::ToggleFollowCamera, GLFW_KEY_V, GLFW_KEY_UNKNOWN},
    {Action::ToggleAuthorGhost, GLFW_KEY_F, GLFW_KEY_UNKNOWN},
};

}  // namespace

void KeyboardMouseActions::poll(ActionState& state) {
    state = ActionState{};
    if (!input) return;
    // Each key is read once a poll: with sticky keys a tap reads as pressed only once, and
    // W, S, A and D each serve two actions.
    std::array<signed char, GLFW_KEY_LAST + 1> keys;
    keys.fill(-1);  // not read yet
    const auto down = [&](int key) {
        signed char& known = keys[static_cast<std::size_t>(key)];
        if (known < 0) known = input->isKeyPressed(key) ? 1 : 0;
        return known == 1;
    };
    for (const KeyBinding& binding : bindings) {
        // The race keys the player moved; the editor's flight keeps W, S, A, D and the arrows.
        const int moved = raceKeys.key(binding.action);
        const int key = moved != GLFW_KEY_UNKNOWN ? moved : binding.key;
        if (down(key) || (binding.otherKey != GLFW_KEY_UNKNOWN && down(binding.otherKey))) {
            state.set(binding.action);
        }
    }
    if (down(GLFW_KEY_LEFT_CONTROL) && down(GLFW_KEY_S)) state.set(Action::SaveTrack);
    // Left Ctrl + Z undoes: its Z is no hold of the scale mode, or a keypad key held with
    // it would scale the piece the undo just put back.
    if (down(GLFW_KEY_LEFT_CONTROL) && down(GLFW_KEY_Z)) {
        state.set(Action::Undo);
        state.set(Action::ScaleSelection, false);
    }
    if (down(GLFW_KEY_LEFT_CONTROL) && down(GLFW_KEY_Y)) state.set(Action::Redo);
    // Left Ctrl + N saves the course as a new one: its N is no hold of the restart.
    if (down(GLFW_KEY_LEFT_CONTROL) && down(GLFW_KEY_N)) {
        state.set(Action::SaveAsNewCourse);
        state.set(Action::QuickRestart, false);
    }
    if (input->isMouseButtonPressed(GLFW_MOUSE_BUTTON_LEFT)) state.set(Action::PickInView);

    // The cursor's offset from the centre is the turn; then it goes back to the centre.
    double cursorX = 0.0;
    double cursorY = 0.0;
    input->getCursorPos(cursorX, cursorY);
    const int centreX = window.width / 2;
    const int centreY = window.height / 2;
    input->setCursorPos(centreX, centreY);
    state.lookX = centreX - cursorX;
    state.lookY = centreY - cursorY;
}

}  // namespace pelk
