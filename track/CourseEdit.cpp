/*
 * Builds course changes as self-contained values and carries them out on a course. The static
 * functions fill in what their kind needs, and applyTo switches on that kind to read it back. An
 * index is resolved only at that point, against the lists as they then stand, so the order of
 * application matters.
 */
#include "track/CourseEdit.h"

namespace pelk {

namespace {

CourseEdit edit(CourseEdit::Kind kind, std::size_t index, PieceKind piece, const glm::mat4& placement) {
    CourseEdit made;
    made.kind = kind;
    made.index = index;
    made.piece = piece;
    made.placement = placement;
    return made;
}

}  // namespace

CourseEdit CourseEdit::addPiece(PieceKind kind, const glm::mat4& placement) {
    return edit(Kind::AddPiece, 0, kind, placement);
}

CourseEdit CourseEdit::addRing(const glm::mat4& placement) {
    // Straight is filler: applyTo reads piece for AddPiece alone.
    return edit(Kind::AddRing, 0, PieceKind::Straight, placement);
}

CourseEdit CourseEdit::removePiece(std::size_t index) {
    return edit(Kind::RemovePiece, index, PieceKind::Straight, glm::mat4(1.0f));
}

CourseEdit CourseEdit::removeRing(std::size_t index) {
    return edit(Kind::RemoveRing, index, PieceKind::Straight, glm::mat4(1.0f));
}

CourseEdit CourseEdit::placePiece(std::size_t index, const glm::mat4& placement) {
    // Moving a ramp leaves it a ramp, since applyTo assigns only the placement and ignores this
    // Straight.
    return edit(Kind::PlacePiece, index, PieceKind::Straight, placement);
}

CourseEdit CourseEdit::placeRing(std::size_t index, const glm::mat4& placement) {
    return edit(Kind::PlaceRing, index, PieceKind::Straight, placement);
}

CourseEdit CourseEdit::replace(const Course& whole) {
    CourseEdit made;
    made.kind = Kind::Replace;
    made.whole = whole;
    return made;
}

void CourseEdit::applyTo(Course& course) const {
    switch (kind) {
        case Kind::AddPiece: course.pieces.push_back({piece, placement}); break;
        case Kind::AddRing: course.rings.push_back(placement); break;
        case Kind::RemovePiece:
            // Later pieces shift down one: after removing index 1 of 4, old piece 3 sits at 2, and
            // an edit still holding 3 does nothing.
            if (index < course.pieces.size()) course.pieces.erase(course.pieces.begin() + static_cast<long>(index));
            break;
        case Kind::RemoveRing:
            if (index < course.rings.size()) course.rings.erase(course.rings.begin() + static_cast<long>(index));
            break;
        case Kind::PlacePiece:
            if (index < course.pieces.size()) course.pieces[index].placement = placement;
            break;
        case Kind::PlaceRing:
            if (index < course.rings.size()) course.rings[index] = placement;
            break;
        case Kind::Replace:
            // Assigning course = whole instead would overwrite the best time too.
            course.pieces = whole.pieces;
            course.rings = whole.rings;
            break;
    }
}

}  // namespace pelk
