#pragma once
// One change to a course, as a value: what the editor's keys, undo and redo and a
// generated course do to the pieces and rings. Every edit of the live course is one of
// these, applied in one place.
#include "track/Course.h"
#include "track/PieceKinds.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace pelk {

struct CourseEdit {
    enum class Kind {
        AddPiece,     // 1 to 4, and J: a piece of kind at placement, after the last
        AddRing,      // 0: a ring at placement, after the last
        RemovePiece,  // Delete: piece index
        RemoveRing,   // Delete: ring index
        PlacePiece,   // a move, turn or scale: piece index at placement
        PlaceRing,    // the same for ring index
        Replace,      // undo, redo, a generated or loaded course: whole, pieces and rings
    };

    static CourseEdit addPiece(PieceKind kind, const glm::mat4& placement);
    static CourseEdit addRing(const glm::mat4& placement);
    static CourseEdit removePiece(std::size_t index);
    static CourseEdit removeRing(std::size_t index);
    static CourseEdit placePiece(std::size_t index, const glm::mat4& placement);
    static CourseEdit placeRing(std::size_t index, const glm::mat4& placement);
    static CourseEdit replace(const Course& whole);

    // The course's pieces and rings after this edit; its best time is left as it is. An
    // index beyond its list changes nothing.
    void applyTo(Course& course) const;

    Kind kind = Kind::Replace;
    std::size_t index = 0;
    PieceKind piece = PieceKind::Straight;
    glm::mat4 placement{1.0f};
    Course whole;
};

}  // namespace pelk
