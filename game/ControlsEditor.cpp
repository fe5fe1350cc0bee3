// The track editor: free flight, placing, selecting and shaping pieces and rings.
#include "game/Controls.h"

#include "physics/PhysicsWorld.h"
#include "platform/Clock.h"
#include "platform/DataPaths.h"
#include "platform/Display.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "track/PieceKinds.h"

#include <glm/gtc/matrix_transform.hpp>

#include <iostream>

namespace pelk {

// One editor update: fly, save, add or select objects, reshape the selection, then rebuild the
// camera. The order matters, because new objects and the view both use the position after the
// flight. direction, right and up are the camera's frame, and keyReady is passed on to each
// one-shot key.
void Controls::editorStep(float deltaTime, bool keyReady, const glm::vec3& direction, const glm::vec3& right,
                          const glm::vec3& up) {
    const std::uint32_t ticks = platform::tickCount();

    if (held(Action::FlyForward)) position += direction * deltaTime * speed;
    if (held(Action::FlyBack)) position -= direction * deltaTime * speed;
    if (held(Action::FlyRight)) position += right * deltaTime * speed;
    if (held(Action::FlyLeft)) position -= right * deltaTime * speed;
    // Up and down follow the world's y axis, not the camera's up, so height changes straight even
    // when looking down.
    if (held(Action::FlyUp)) position.y += speed * deltaTime;
    if (held(Action::FlyDown)) position.y -= speed * deltaTime;

    // Tests a held key, so the track is saved on each update while it is down. An empty path saves
    // nothing.
    if (held(Action::SaveTrack) && !trackPath.empty()) saveTrack(trackPath);

    // A new object appears at the camera itself, unrotated and at scale 1.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), position);

    // New objects go to the end of their list; a new piece adds its body in its
    // constructor, so piece and body indices stay equal.
    if (oneShot(Action::AddRing, keyReady, ticks)) ringList->push_back(new scene::Ring(placement, defaultProgram));
    // Keys 1 to 4 add the four kinds of piece in the table's order.
    static const Action pieceActions[pieceKindCount] = {Action::AddRamp, Action::AddStraight, Action::AddLeftCurve,
                                                        Action::AddRightCurve};
    // The same index picks the key and the kind, so pieceActions must keep the order of
    // pieceKinds.
    for (int kind = 0; kind < pieceKindCount; ++kind) {
        if (oneShot(pieceActions[kind], keyReady, ticks)) {
            trackList->push_back(
                new scene::Track(placement, normalmapProgram, physicsWorld, pieceBasePath(pieceKinds[kind].kind)));
        }
    }

    // Only queues a request; whoever takes the events acts on it.
    if (oneShot(Action::GenerateCourse, keyReady, ticks)) pending.push_back({GameEventKind::CourseRequested});

    if (oneShot(Action::SelectNextPiece, keyReady, ticks)) {
        selectRings = false;
        // Wraps after the last piece: with 3 pieces, 2 goes to 0. On an empty list size() - 1 is
        // the largest unsigned value, so the index just counts up until the range check below
        // resets it.
        selectedPiece = selectedPiece == trackList->size() - 1 ? 0 : selectedPiece + 1;
    }
    if (oneShot(Action::SelectNextRing, keyReady, ticks)) {
        selectRings = true;
        selectedRing = selectedRing == ringList->size() - 1 ? 0 : selectedRing + 1;
    }

    const bool haveSelection = selectRings ? !ringList->empty() : !trackList->empty();
    if (haveSelection) {
        // The lists can be shorter than when the index was set, so both indices are brought back
        // into range before either is used.
        if (selectedPiece >= trackList->size()) selectedPiece = 0;
        if (selectedRing >= ringList->size()) selectedRing = 0;
        scene::SceneObject* selected =
            selectRings ? static_cast<scene::SceneObject*>((*ringList)[selectedRing]) : (*trackList)[selectedPiece];
        // A new selection: the one the bob left low goes back to rest first.
        if (bobbed && bobbed != selected) settleSelection();
        // Edits go to a copy, which is written back once below, so the object and its body get the
        // same final matrix.
        glm::mat4 m = selected->modelMatrix;

        // Scaled by time, so the rate does not depend on the frame rate: a move covers 1 unit per
        // second, or 10 with PadFaster.
        float step = deltaTime;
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
            // The factors compound from update to update. At 60 updates a second grow is about
            // 1.00167, which makes roughly 1.105 over a second, while shrink makes about 0.905.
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

        // Bobbing 0.03 down and back up on alternate updates marks the selection on screen.
        if (bobDown) {
            // The offset is added to the real matrix, so it cancels only over a pair of updates.
            // bobDown records that the object is now 0.03 low.
            m[3].y += 0.03f;
            bobDown = false;
        } else {
            m[3].y -= 0.03f;
            bobDown = true;
        }

        selected->modelMatrix = m;
        // The body follows the piece by index, which relies on the two lists staying in step.
        // Rings are not passed on here.
        if (!selectRings) physicsWorld->setTrackTransform(static_cast<int>(selectedPiece), m);
        // Remembers which object was left low, so that choosing another one can settle it first.
        // -1 means no piece's body is low: the selection is at rest or is a ring.
        bobbed = bobDown ? selected : nullptr;
        bobbedBody = bobDown && !selectRings ? static_cast<int>(selectedPiece) : -1;
    }

    // Rebuilt on each update, so a changed field of view or window shape shows at once.
    projection = glm::perspective(glm::radians(fieldOfView), windowAspect(), 0.1f, 100.0f);
    view = glm::lookAt(position, position + direction, up);
    eye = position;
    center = position + direction;

    // Prints the yaw on each update the key is held, not once per press.
    if (held(Action::QuickRestart)) std::cout << horizontalAngle << "\n";
}

}  // namespace pelk
