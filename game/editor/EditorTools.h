#pragma once
#include "game/editor/CourseCheckJob.h"
#include "game/editor/EditHistory.h"
#include "game/editor/EditorDisplay.h"
#include "track/Course.h"
#include "track/PieceKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelk {

class ActionPresses;
class LiveCourse;
class ChaseCamera;
class RaceFlow;
class TrackEditor;

// The editor's keys beyond the basic ones, around each editor step: undo and redo
// (Left Ctrl + Z / Y), Delete, J (a piece joined at the selected piece's exit), X (the
// autopilot checks the course on a worker), and what the editor display shows.
// Each change is an edit of the live course, undo and redo included.
class EditorTools {
public:
    // camera: J with no piece to join to puts one where the camera is.
    EditorTools(ActionPresses& presses, LiveCourse& course, TrackEditor& editor, RaceFlow& raceFlow,
                const ChaseCamera& camera);

    // Before the editor's own step: notes a course replaced since the last update (a
    // generated one) as an edit of its own, then undo, redo, Delete, J and X.
    void beforeStep(std::uint32_t now);
    // After it: the step's edits (a continuous hold of a shaping key is one undo step),
    // a save's note and a finished check's verdict.
    void afterStep(std::uint32_t now);

    // A line for the display from outside the controller (a generated course's seed).
    void note(std::string text, std::uint32_t now) { display.note(std::move(text), now); }
    // Escape in the editor: true when the game may quit now. With the course changed since
    // it was last loaded or saved, the first Escape only asks (a line on the display); the
    // next quits.
    bool mayQuit(std::uint32_t now);

    // The display's lines for the editor as it stands.
    std::vector<std::string> statusLines(std::uint32_t now) const;
    static std::string helpLine() { return EditorDisplay::helpLine(); }

    // The kind J adds: the last added with 1 to 4 or chosen with G, a straight before any.
    PieceKind joinKind = PieceKind::Straight;
    EditHistory history;
    CourseCheckJob checkJob;

private:
    // Puts the course's pieces and rings in place (the best time is left as it is) and the
    // selection on the same list and index, or the nearest still there.
    void apply(const Course& course);
    void deleteSelection(std::uint32_t now);
    void joinPiece(std::uint32_t now);
    bool shaping() const;
    EditorDisplay::Mode mode() const;

    ActionPresses& presses;
    LiveCourse& course;
    TrackEditor& editor;
    RaceFlow& raceFlow;
    const ChaseCamera& camera;
    EditorDisplay display;
    bool wasSaving = false;
    bool quitAsked = false;
};

}  // namespace pelk
