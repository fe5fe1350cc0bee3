#pragma once
// The course being raced and edited, as one value: its pieces and rings, each with a
// stable id, and the drawn instances and bodies that follow them. Every change goes
// through apply(); nothing reads the course back from what is drawn.
#include "track/Course.h"
#include "track/CourseEdit.h"
#include "track/DrawnCourse.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelk {

class PhysicsWorld;
class RaceRules;
namespace scene {
class CourseLooks;
}  // namespace scene

class LiveCourse {
public:
    // The world's drawn pieces and rings (piece i owns body i): this keeps them in step
    // with the course; what is left when the course goes, its owner releases. referee: its
    // taken rings are dropped when rings come or go before the last (their indices would
    // name others); may be null.
    LiveCourse(DrawnCourse& drawn, const scene::CourseLooks* looks, PhysicsWorld* physics, RaceRules* referee);
    LiveCourse(const LiveCourse&) = delete;
    LiveCourse& operator=(const LiveCourse&) = delete;

    // The pieces and rings as they stand (the best time is the race flow's, not kept here).
    const Course& layout() const { return value; }
    // Their drawn instances, in the same order. Whoever draws them may touch an instance,
    // never the lists: those follow the course.
    DrawnCourse& drawn() { return objects; }
    const DrawnCourse& drawn() const { return objects; }
    // The one path of every change. A piece or ring the edit keeps keeps its id, instance
    // and body; one it adds gets a new id. Bodies are rebuilt in course order only when
    // pieces come or go before the last, so the world is the one a fresh load builds.
    void apply(const CourseEdit& edit);
    // Every piece, ring, instance and body goes; the lists start from nothing.
    void clear();
    // The editor's bob of the selection: drawn only, never in the course or its body.
    // Any other piece's or ring's lift goes back to 0.
    void lift(bool ring, std::size_t index, float by);

    std::uint32_t pieceId(std::size_t index) const { return pieceIds.at(index); }
    std::uint32_t ringId(std::size_t index) const { return ringIds.at(index); }

private:
    void followPieces(const std::vector<CoursePiece>& next);
    void followRings(const std::vector<glm::mat4>& next);
    void placePiece(std::size_t index, const glm::mat4& placement);
    void placeRing(std::size_t index, const glm::mat4& placement);
    std::unique_ptr<scene::SceneObject> newPiece(const CoursePiece& piece);
    std::unique_ptr<scene::Ring> newRing(const glm::mat4& placement);
    void rebuildBodies();

    DrawnCourse& objects;
    const scene::CourseLooks* looks;
    PhysicsWorld* physics;
    RaceRules* referee;
    Course value;
    std::vector<std::uint32_t> pieceIds;  // parallel to value.pieces and objects.pieces
    std::vector<std::uint32_t> ringIds;   // parallel to value.rings and objects.rings
    std::uint32_t nextId = 1;
};

}  // namespace pelk
