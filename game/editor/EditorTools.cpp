/*
 * Wraps each step of the track editor with the keys and messages that need more than one update's
 * view of the course. beforeStep records changes made elsewhere and then acts on undo, redo,
 * delete, join, pick and check; afterStep records what the step itself changed and reports saves
 * and verdicts. Edits go through the live course, and the history is told of them separately by
 * observing the layout. The selection lives in the track editor and is shared with it, so code
 * here that shortens a list also has to bring the index back into range.
 */
#include "game/editor/EditorTools.h"

#include "game/input/ActionPresses.h"
#include "game/camera/ChaseCamera.h"
#include "game/race/LiveCourse.h"
#include "game/editor/PieceJoint.h"
#include "game/RaceFlow.h"
#include "game/editor/TrackEditor.h"
#include "game/editor/ViewPick.h"
#include "track/CourseEdit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

namespace pelk {

namespace {

// An index kept on a list that may have shrunk: the nearest still there.
std::uint32_t clampedIndex(std::uint32_t index, std::size_t size) {
    // Tested first because size - 1 would wrap round on an empty list. Index 7 in a list of three
    // gives 2.
    if (size == 0) return 0;
    return static_cast<std::uint32_t>(std::min<std::size_t>(index, size - 1));
}

}  // namespace

EditorTools::EditorTools(ActionPresses& keys, LiveCourse& live, TrackEditor& trackEditor, RaceFlow& flow,
                         const ChaseCamera& view, platform::Log& log)
    : checkJob(log), presses(keys), course(live), editor(trackEditor), raceFlow(flow), camera(view) {}

void EditorTools::beforeStep(std::uint32_t now) {
    // Has to come before undo: the history would otherwise still take the old course for the
    // present one, and a course put in place from elsewhere would be missing from redo.
    history.observeOutside(course.layout());
    static const Action adds[pieceKindCount] = {Action::AddRamp, Action::AddStraight, Action::AddLeftCurve,
                                                Action::AddRightCurve};
    for (int kind = 0; kind < pieceKindCount; ++kind) {
        // Only remembers the kind for the next join; the piece itself is added by
        // TrackEditor::add, which asks for a one-shot press of the same keys. With several held,
        // the last in the table wins.
        if (presses.held(adds[kind])) joinKind = pieceKinds[kind].kind;
    }
    if (presses.oneShot(Action::ChooseJoinKind, now)) joinKind = nextJoinKind(joinKind);
    if (presses.oneShot(Action::Undo, now)) {
        if (std::optional<Course> earlier = history.undo()) {
            apply(*earlier);
        } else {
            display.note("Nothing to undo", now);
        }
    }
    if (presses.oneShot(Action::Redo, now)) {
        if (std::optional<Course> later = history.redo()) {
            apply(*later);
        } else {
            display.note("Nothing to redo", now);
        }
    }
    if (presses.oneShot(Action::DeleteSelection, now)) deleteSelection(now);
    if (presses.oneShot(Action::JoinPiece, now)) joinPiece(now);
    // The cursor stays at the window's centre (it turns the view): a click picks what the
    // view looks at.
    if (presses.oneShot(Action::PickInView, now)) {
        if (const auto picked = ViewPick::pick(course.layout(), camera.position, camera.axes().direction)) {
            // The pick sets which list is selected and the index in that list; the other list
            // keeps its index. When nothing is hit, the selection stays as it was.
            editor.selectRings = picked->ring;
            (picked->ring ? editor.selectedRing : editor.selectedPiece) = static_cast<std::uint32_t>(picked->index);
        }
    }
    if (presses.oneShot(Action::CheckCourse, now)) {
        // start also refuses while a finished verdict is waiting; afterStep takes it, which frees
        // the job for the next check.
        display.note(checkJob.start(raceFlow.course()) ? "Checking: the autopilot races the course"
                                                       : "A check is still running",
                     now);
    }
}

void EditorTools::afterStep(std::uint32_t now) {
    // A layout already recorded by deleteSelection or joinPiece compares equal here, so those
    // edits do not become a second step.
    history.observe(course.layout(), shaping());

    // Left Ctrl + S: said once per press, from what the file now holds.
    const bool saving = presses.held(Action::SaveTrack);
    // wasSaving holds the key's state from the update before, so a key kept down gives one note.
    // Nothing is written here: unsaved() tells how the save went, so the save has to come earlier
    // in the update.
    if (saving && !wasSaving) {
        if (raceFlow.trackPath.empty()) {
            display.note("No track file to save to", now);
        } else if (!raceFlow.unsaved()) {
            display.note("Saved to " + raceFlow.trackPath, now);
            quitAsked = false;
            display.setPrompt("");
        } else {
            display.note("Not saved to " + raceFlow.trackPath, now);
        }
    }
    wasSaving = saving;

    if (std::optional<CourseCheckJob::Verdict> verdict = checkJob.take()) {
        display.note(CourseCheckJob::describe(*verdict), now);
    }
}

bool EditorTools::mayQuit(std::uint32_t now) {
    (void)now;
    // Quits at once outside edit mode, with no file to save to, or when the question has been
    // asked. quitAsked stays set until afterStep sees a successful save, which also clears the
    // prompt.
    if (!editor.editMode || raceFlow.trackPath.empty() || quitAsked) return true;
    if (!raceFlow.unsaved()) return true;
    quitAsked = true;
    display.setPrompt("Unsaved edits! Escape again quits");
    return false;
}

std::vector<std::string> EditorTools::statusLines(std::uint32_t now) const {
    const Course& shown = course.layout();
    EditorDisplay::State state;
    state.editingRings = editor.selectRings;
    state.mode = mode();
    state.pieces = shown.pieces.size();
    state.rings = shown.rings.size();
    state.unsaved = raceFlow.unsaved();
    state.joinKind = joinKindName(joinKind);
    state.startInAir = !editor.startOnPiece();
    if (state.editingRings && !shown.rings.empty()) {
        // The stored index may point past the end after the list shrank. Only the copy for display
        // is clamped here; the editor's own index is left alone, as this method is const.
        state.selected = clampedIndex(editor.selectedRing, shown.rings.size());
        state.kind = "ring";
        state.placement = shown.rings[state.selected];
    } else if (!state.editingRings && !shown.pieces.empty()) {
        state.selected = clampedIndex(editor.selectedPiece, shown.pieces.size());
        state.kind = pieceKindInfo(shown.pieces[state.selected].kind).keyword;
        state.placement = shown.pieces[state.selected].placement;
    }
    return display.statusLines(state, now);
}

// No observe is needed: undo and redo have already made this course the history's present one, so
// the next observation finds no change. The indices are clamped because the other course may hold
// fewer objects.
void EditorTools::apply(const Course& next) {
    course.apply(CourseEdit::replace(next));
    editor.selectedPiece = clampedIndex(editor.selectedPiece, next.pieces.size());
    editor.selectedRing = clampedIndex(editor.selectedRing, next.rings.size());
}

void EditorTools::deleteSelection(std::uint32_t now) {
    const Course& shown = course.layout();
    if (editor.selectRings) {
        if (shown.rings.empty()) return display.note("No ring to delete", now);
        const std::uint32_t index = clampedIndex(editor.selectedRing, shown.rings.size());
        // Clears the drawing offset of the selection before the list changes under it.
        editor.settleSelection();
        course.apply(CourseEdit::removeRing(index));
        // shown is read again after the edit and has to reflect it. Deleting the last of five,
        // index 4, leaves four and selects index 3; deleting from the middle selects the object
        // that moved up into the place.
        editor.selectedRing = clampedIndex(index, shown.rings.size());
        display.note("Deleted ring " + std::to_string(index + 1), now);
    } else {
        if (shown.pieces.empty()) return display.note("No piece to delete", now);
        const std::uint32_t index = clampedIndex(editor.selectedPiece, shown.pieces.size());
        editor.settleSelection();
        course.apply(CourseEdit::removePiece(index));
        editor.selectedPiece = clampedIndex(index, shown.pieces.size());
        display.note("Deleted piece " + std::to_string(index + 1), now);
    }
    // Passing false makes the deletion a step of its own even if a shaping key is down.
    history.observe(shown, false);
}

void EditorTools::joinPiece(std::uint32_t now) {
    const Course& shown = course.layout();
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), camera.position);
    std::string to = "at the camera";
    if (!shown.pieces.empty()) {
        // Joins to the last piece when a ring is selected or the piece index is out of range. With
        // no pieces at all, the placement at the camera set above stands.
        const std::size_t parent = editor.selectRings || editor.selectedPiece >= shown.pieces.size()
                                       ? shown.pieces.size() - 1
                                       : editor.selectedPiece;
        placement = joinedPlacement(shown.pieces[parent].placement, shown.pieces[parent].kind);
        to = "to piece " + std::to_string(parent + 1);
    }
    editor.settleSelection();
    course.apply(CourseEdit::addPiece(joinKind, placement));
    editor.selectRings = false;
    // The new piece is the last in the list, so selecting it lets repeated presses build a chain,
    // each piece joined to the one before.
    editor.selectedPiece = static_cast<std::uint32_t>(shown.pieces.size() - 1);
    history.observe(shown, false);
    display.note(std::string("Joined a ") + pieceKindInfo(joinKind).keyword + " " + to, now);
}

// True only with a mode key and a pad key down together. Letting go of either ends the hold, and
// the next change becomes a new undo step.
bool EditorTools::shaping() const {
    const bool modeHeld = presses.held(Action::MoveSelection) || presses.held(Action::RotateSelection) ||
                          presses.held(Action::ScaleSelection);
    static const Action keys[] = {Action::Pad4, Action::Pad6, Action::Pad8, Action::Pad5,
                                  Action::Pad9, Action::Pad7, Action::Pad1, Action::Pad2};
    return modeHeld && std::any_of(std::begin(keys), std::end(keys), [this](Action key) { return presses.held(key); });
}

// Names one mode, move before rotate before scale, though TrackEditor::shape applies each mode
// whose key is held.
EditorDisplay::Mode EditorTools::mode() const {
    if (presses.held(Action::MoveSelection)) return EditorDisplay::Mode::Move;
    if (presses.held(Action::RotateSelection)) return EditorDisplay::Mode::Rotate;
    if (presses.held(Action::ScaleSelection)) return EditorDisplay::Mode::Scale;
    return EditorDisplay::Mode::None;
}

}  // namespace pelk
