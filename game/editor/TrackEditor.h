#pragma once
#include "game/camera/ChaseCamera.h"
#include "game/race/GameEvent.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace pelk {

class ActionPresses;
class LiveCourse;

// The track editor: flies the camera freely, adds pieces and rings at it, selects one
// and moves, turns or scales it, and asks for a generated course (K). Each change is an
// edit of the live course. The selection bobs 0.03 down and up on alternate updates to
// show on screen: drawn only, never in the course or its body.
class TrackEditor {
public:
    TrackEditor(LiveCourse& course, ActionPresses& presses, ChaseCamera& camera, GameEvents& events);

    // E: into the editor or out of it. True when it left (the race restarts).
    bool toggleKey(std::uint32_t now);
    // Out of the editor with the first piece and ring selected (Enter).
    void leave();
    // One update in the editor: flight, additions, K, selection and shaping, the view.
    void step(float deltaTime, const ChaseCamera::Axes& axes);
    // The selection's bob ends: everything is drawn where it is.
    void settleSelection();
    // At rest and back to the first piece and ring: the course is about to go.
    void dropSelection();
    // The camera back a way and above the selected piece (or ring; the first piece when
    // nothing is selected), looking down at it along the course: as the editor opens, and
    // the full stop (.).
    void frameSelection();
    // Whether a piece's floor lies under the start, where Enter drops the marble.
    bool startOnPiece() const;
    // Where the marble starts and the way it sets off: along the piece under the start, or
    // nothing when no piece lies there.
    static glm::vec3 startPoint();
    std::optional<float> startHeading() const;

    bool editMode = false;
    float speed = 6.0f;  // flight, units per second
    std::uint32_t selectedPiece = 0;
    std::uint32_t selectedRing = 0;
    bool selectRings = false;
    bool bobDown = false;

private:
    void add(std::uint32_t now, const glm::vec3& at);
    void select(std::uint32_t now);
    void shape(float deltaTime);

    LiveCourse& course;
    ActionPresses& presses;
    ChaseCamera& camera;
    GameEvents& events;
};

}  // namespace pelk
