/*
 * Flies the camera and edits the live course from the keys held in each update. step moves the
 * camera first, then adds, selects and shapes, so a new object lands at the camera's new position
 * and a new selection can be shaped in the same update. Changes to the course are applied as
 * CourseEdit values, while requests such as a generated course are queued as events for others to
 * act on. The selected object is also drawn bobbing through a lift that leaves its placement
 * alone, and settleSelection takes that lift away before the selection or the mode changes hands.
 */
#include "game/editor/TrackEditor.h"

#include "game/input/ActionPresses.h"
#include "game/race/CourseFloor.h"
#include "game/race/LiveCourse.h"
#include "physics/PhysicsWorld.h"
#include "track/PieceKinds.h"
#include "track/CourseEdit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include <iostream>

namespace pelk {

TrackEditor::TrackEditor(LiveCourse& live, ActionPresses& keys, ChaseCamera& view, GameEvents& pending)
    : course(live), presses(keys), camera(view), events(pending) {}

// Returns true only for the press that leaves the editor; entering and no press both give false.
bool TrackEditor::toggleKey(std::uint32_t now) {
    if (!presses.oneShot(Action::ToggleEditor, now)) return false;
    settleSelection();
    editMode = !editMode;
    // Leaving restarts the race: its RaceStarted says so.
    if (editMode) {
        events.push_back({GameEventKind::EditorEntered});
        // The editor opens looking at what it edits, not wherever the race camera was.
        frameSelection();
    }
    return !editMode;
}

// Leaves without queuing an event, and puts both selections back to the first object.
void TrackEditor::leave() {
    settleSelection();
    editMode = false;
    selectedRing = 0;
    selectedPiece = 0;
}

void TrackEditor::step(float deltaTime, const ChaseCamera::Axes& axes) {
    const std::uint32_t ticks = presses.now();

    glm::vec3& position = camera.position;
    // Scaled by the frame time, so the flying speed does not depend on the frame rate. Opposite
    // keys held together cancel out.
    if (presses.held(Action::FlyForward)) position += axes.direction * deltaTime * speed;
    if (presses.held(Action::FlyBack)) position -= axes.direction * deltaTime * speed;
    if (presses.held(Action::FlyRight)) position += axes.right * deltaTime * speed;
    if (presses.held(Action::FlyLeft)) position -= axes.right * deltaTime * speed;
    if (presses.held(Action::FlyUp)) position.y += speed * deltaTime;
    if (presses.held(Action::FlyDown)) position.y -= speed * deltaTime;

    add(ticks, position);
    if (presses.oneShot(Action::GenerateCourse, ticks)) events.push_back({GameEventKind::CourseRequested});
    if (presses.oneShot(Action::SaveAsNewCourse, ticks)) events.push_back({GameEventKind::SaveAsNewRequested});
    select(ticks);
    if (presses.oneShot(Action::FrameSelection, ticks)) frameSelection();
    shape(deltaTime);

    camera.lookAlong(axes);
    if (presses.held(Action::QuickRestart)) std::cout << camera.horizontalAngle << "\n";
}

void TrackEditor::add(std::uint32_t now, const glm::vec3& at) {
    // New objects start unrotated and at scale 1, with their origin at the camera.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), at);
    // New objects go to the end of their list.
    if (presses.oneShot(Action::AddRing, now)) course.apply(CourseEdit::addRing(placement));
    // Keys 1 to 4 add the four kinds of piece in the table's order.
    static const Action pieceActions[pieceKindCount] = {Action::AddRamp, Action::AddStraight, Action::AddLeftCurve,
                                                        Action::AddRightCurve};
    for (int kind = 0; kind < pieceKindCount; ++kind) {
        if (presses.oneShot(pieceActions[kind], now)) course.apply(CourseEdit::addPiece(pieceKinds[kind].kind, placement));
    }
}

void TrackEditor::select(std::uint32_t now) {
    const Course& layout = course.layout();
    if (presses.oneShot(Action::SelectNextPiece, now)) {
        selectRings = false;
        // Steps on by one and wraps from the last to the first: with three pieces, index 2 goes to
        // 0.
        selectedPiece = selectedPiece == layout.pieces.size() - 1 ? 0 : selectedPiece + 1;
    }
    if (presses.oneShot(Action::SelectNextRing, now)) {
        selectRings = true;
        selectedRing = selectedRing == layout.rings.size() - 1 ? 0 : selectedRing + 1;
    }
}

void TrackEditor::shape(float deltaTime) {
    const Course& layout = course.layout();
    const bool haveSelection = selectRings ? !layout.rings.empty() : !layout.pieces.empty();
    if (!haveSelection) return;
    // An index left past the end goes back to the first object, so the lookups below stay in
    // range.
    if (selectedPiece >= layout.pieces.size()) selectedPiece = 0;
    if (selectedRing >= layout.rings.size()) selectedRing = 0;
    const std::size_t index = selectRings ? selectedRing : selectedPiece;
    // Copied, not referenced: the edit is worked out on m and compared with this at the end.
    const glm::mat4 before = selectRings ? layout.rings[index] : layout.pieces[index].placement;
    glm::mat4 m = before;

    const auto held = [this](Action action) { return presses.held(action); };
    float step = deltaTime;
    // Affects the three modes alike, as they all derive from step: a move goes from 1 to 10 units
    // per second, a turn from 4 to 40 degrees.
    if (held(Action::PadFaster)) step = deltaTime * 10.0f;

    if (held(Action::MoveSelection)) {
        // World axes: only the translation column changes.
        if (held(Action::Pad4)) m[3].x += step;
        if (held(Action::Pad6)) m[3].x -= step;
        if (held(Action::Pad8)) m[3].z += step;
        if (held(Action::Pad5)) m[3].z -= step;
        if (held(Action::Pad9)) m[3].y += step;
        if (held(Action::Pad7)) m[3].y -= step;
    }
    if (held(Action::RotateSelection)) {
        // The object's own axes: 4 degrees per second per key.
        const glm::vec3 yAxis(0.0f, 1.0f, 0.0f), xAxis(1.0f, 0.0f, 0.0f), zAxis(0.0f, 0.0f, 1.0f);
        if (held(Action::Pad4)) m = glm::rotate(m, glm::radians(4.0f * step), yAxis);
        if (held(Action::Pad6)) m = glm::rotate(m, glm::radians(-4.0f * step), yAxis);
        if (held(Action::Pad8)) m = glm::rotate(m, glm::radians(4.0f * step), xAxis);
        if (held(Action::Pad5)) m = glm::rotate(m, glm::radians(-4.0f * step), xAxis);
        if (held(Action::Pad9)) m = glm::rotate(m, glm::radians(4.0f * step), zAxis);
        if (held(Action::Pad7)) m = glm::rotate(m, glm::radians(-4.0f * step), zAxis);
    }
    if (held(Action::ScaleSelection)) {
        // Growth compounds from update to update. At 60 updates a second the factor is 1 + 1/600
        // each time, about 1.105 after a second. glm::scale multiplies on the right, so the object
        // stretches along its own axes.
        const float grow = 1.0f + step / 10.0f;
        const float shrink = 1.0f - step / 10.0f;
        if (held(Action::Pad4)) m = glm::scale(m, glm::vec3(grow, 1.0f, 1.0f));
        if (held(Action::Pad6)) m = glm::scale(m, glm::vec3(shrink, 1.0f, 1.0f));
        if (held(Action::Pad8)) m = glm::scale(m, glm::vec3(1.0f, 1.0f, grow));
        if (held(Action::Pad5)) m = glm::scale(m, glm::vec3(1.0f, 1.0f, shrink));
        if (held(Action::Pad9)) m = glm::scale(m, glm::vec3(1.0f, grow, 1.0f));
        if (held(Action::Pad7)) m = glm::scale(m, glm::vec3(1.0f, shrink, 1.0f));
        if (held(Action::Pad1)) m = glm::scale(m, glm::vec3(shrink));
        if (held(Action::Pad2)) m = glm::scale(m, glm::vec3(grow));
    }
    // Applies an edit only when a key changed something, so an idle update leaves the course
    // untouched.
    if (m != before) course.apply(selectRings ? CourseEdit::placeRing(index, m) : CourseEdit::placePiece(index, m));

    // Drawn 0.03 low on alternate updates, the selection shows on screen; the course and
    // the body keep it where it is.
    bobDown = !bobDown;
    // Runs even when nothing was edited, since the bob is what marks the selection. An offset of 0
    // puts the object back at its true height for that update.
    course.lift(selectRings, index, bobDown ? -0.03f : 0.0f);
}

void TrackEditor::settleSelection() {
    course.lift(selectRings, 0, 0.0f);
    bobDown = false;
}

// Settles first, while selectRings still matches the list that was lifted, and then resets both
// indices. selectRings itself is kept.
void TrackEditor::dropSelection() {
    settleSelection();
    selectedPiece = 0;
    selectedRing = 0;
}

void TrackEditor::frameSelection() {
    const Course& now = course.layout();
    // The start point is the target when there is nothing to frame, and the camera's present
    // heading is kept wherever no floor gives a better one.
    glm::vec3 target = startPoint();
    float yaw = camera.horizontalAngle;
    // With rings selected but none at that index, the next branch frames a piece instead, if there
    // is one.
    if (selectRings && selectedRing < now.rings.size()) {
        target = glm::vec3(now.rings[selectedRing][3]);
        if (const std::optional<FloorPoint> floor = CourseFloor::nearest(now.pieces, target)) yaw = floor->yaw;
    } else if (!now.pieces.empty()) {
        // The middle of the piece, along the way the course runs there.
        const CoursePiece& piece = now.pieces[selectedPiece < now.pieces.size() ? selectedPiece : 0];
        // The point halfway along the centre line is in the piece's own coordinates; the placement
        // takes it into the world.
        const glm::vec3 centre(piece.placement * glm::vec4(glm::vec3(pieceCentreLine(piece.kind, 0.5)), 1.0f));
        // Searches this piece alone, so a neighbour lying closer to the centre cannot give the
        // heading.
        if (const std::optional<FloorPoint> middle = CourseFloor::nearest({piece}, centre)) {
            target = middle->at;
            yaw = middle->yaw;
        }
    } else if (const std::optional<float> heading = startHeading()) {
        yaw = *heading;
    }
    // Behind and above, far enough that a whole piece and its neighbours are in view.
    constexpr float back = 14.0f, up = 9.0f;
    // Yaw 0 points along +z. For a target at the origin, the camera then goes to (0, 9, -14).
    const glm::vec3 along(std::sin(yaw), 0.0f, std::cos(yaw));
    camera.position = target - along * back + glm::vec3(0.0f, up, 0.0f);
    const glm::vec3 look = glm::normalize(target - camera.position);
    // The angles come from the direction actually looked in, because the camera sits above the
    // target. In the case above the horizontal angle is 0 and the vertical one asin(-9 / 16.64),
    // about -0.57 radians, looking down. The fixed offsets keep the vector from having zero
    // length.
    camera.horizontalAngle = std::atan2(look.x, look.z);
    camera.verticalAngle = std::asin(look.y);
}

glm::vec3 TrackEditor::startPoint() {
    return glm::vec3(PhysicsWorld::restartX, PhysicsWorld::restartY, PhysicsWorld::restartZ);
}

// Empty when no piece's floor lies below the start point; startOnPiece relies on that to tell
// whether the marble has something to land on.
std::optional<float> TrackEditor::startHeading() const {
    const std::optional<FloorPoint> floor = CourseFloor::below(course.layout().pieces, startPoint());
    if (!floor) return std::nullopt;
    return floor->yaw;
}

bool TrackEditor::startOnPiece() const { return startHeading().has_value(); }

}  // namespace pelk
