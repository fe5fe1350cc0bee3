/*
 * Turns a view ray into the index of one piece or ring of a course. pick builds a bounding sphere
 * for each object, measures how far the ray passes from its centre and keeps the best ratio of
 * that distance to the radius. Nothing is stored between calls.
 */
#include "game/editor/ViewPick.h"

#include <algorithm>

namespace pelk {

namespace {

// The first three columns are the placed axes, so their lengths are the scales; the fourth, the
// position, must stay out.
float largestScale(const glm::mat4& placement) {
    return std::max({glm::length(glm::vec3(placement[0])), glm::length(glm::vec3(placement[1])),
                     glm::length(glm::vec3(placement[2]))});
}

}  // namespace

glm::vec3 ViewPick::pieceCentre(const CoursePiece& piece) {
    return glm::vec3(piece.placement * glm::vec4(glm::vec3(pieceCentreLine(piece.kind, 0.5)), 1.0f));
}

float ViewPick::pieceRadius(const CoursePiece& piece) {
    // Half the way from entry to exit, plus the channel's half width.
    const glm::vec3 entry(pieceCentreLine(piece.kind, 0.0));
    const glm::vec3 exit(pieceCentreLine(piece.kind, 1.0));
    const glm::vec3 middle(pieceCentreLine(piece.kind, 0.5));
    // The farther end counts, so the sphere reaches both when the middle is not equally far from
    // them.
    const float reach = std::max(glm::distance(entry, middle), glm::distance(exit, middle));
    return (reach + channelHalfWidth) * largestScale(piece.placement);
}

std::optional<ViewPick::Picked> ViewPick::pick(const Course& course, const glm::vec3& origin,
                                               const glm::vec3& direction) {
    // A zero vector has no direction, and normalizing it would divide by zero.
    if (glm::length(direction) <= 0.0f) return std::nullopt;
    const glm::vec3 along = glm::normalize(direction);
    std::optional<Picked> best;
    float bestScore = 0.0f;
    const auto consider = [&](bool ring, std::size_t index, const glm::vec3& centre, float radius) {
        const glm::vec3 toCentre = centre - origin;
        const float ahead = glm::dot(toCentre, along);
        const float off = glm::length(toCentre - ahead * along);
        // Behind the eye, unless the eye is inside it; or passed by.
        if (off > radius || (ahead < 0.0f && glm::length(toCentre) > radius)) return;
        // 0 is through the centre, 1 the sphere's edge. A ring of radius 1.5 missed by 0.6 scores
        // 0.4 and beats a piece of radius 6 missed by 3, at 0.5. On equal scores the earlier one
        // stays, so pieces win over rings.
        const float score = off / radius;
        if (!best || score < bestScore) {
            best = Picked{ring, index};
            bestScore = score;
        }
    };
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        consider(false, i, pieceCentre(course.pieces[i]), pieceRadius(course.pieces[i]));
    }
    for (std::size_t i = 0; i < course.rings.size(); ++i) {
        consider(true, i, glm::vec3(course.rings[i][3]), ringRadius * largestScale(course.rings[i]));
    }
    return best;
}

}  // namespace pelk
