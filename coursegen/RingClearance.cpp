#include "coursegen/RingClearance.h"

#include "track/PieceKinds.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace pelk::coursegen {

namespace {

constexpr double pi = 3.14159265358979323846;

// The channel's cross-section, as the piece meshes are swept from it.
constexpr double halfWidth = 1.0;    // floor between the rails
constexpr double outerHalf = 1.2;    // the rails' outer faces
constexpr double railTop = 0.9;
constexpr double lipEdge = 0.88;     // the lips reach this far in over the channel
constexpr double lipUnder = 0.82;
constexpr double filletRadius = 0.2;  // the rounded corner between floor and rail
constexpr double slab = 0.25;         // the floor's thickness

// A point in a piece's cross-section: how far along (0 .. length), across from the
// centre line, and above the floor there.
struct Section {
    bool along = false;  // within the piece's length
    double across = 0.0;
    double up = 0.0;
};

Section sectionOf(const CoursePiece& piece, const glm::dvec3& world) {
    const glm::dvec3 q(glm::inverse(glm::dmat4(piece.placement)) * glm::dvec4(world, 1.0));
    Section s;
    const double r = pieceSize::curveRadius;
    switch (piece.kind) {
        case PieceKind::Straight:
            s.along = q.z >= 0.0 && q.z <= pieceSize::straightLength;
            s.across = q.x;
            s.up = q.y;
            break;
        case PieceKind::Ramp: {
            s.along = q.z >= 0.0 && q.z <= pieceSize::rampLength;
            const double t = std::clamp(q.z / pieceSize::rampLength, 0.0, 1.0);
            s.across = q.x;
            s.up = q.y - pieceCentreLine(PieceKind::Ramp, t).y;
            break;
        }
        case PieceKind::Left:
        case PieceKind::Right: {
            // The centre line is a quarter circle round (r, 0, 0) for a left curve, (-r, 0, 0) for a right.
            const double cx = piece.kind == PieceKind::Left ? r : -r;
            const double dx = q.x - cx;
            const double angle = std::atan2(q.z, piece.kind == PieceKind::Left ? -dx : dx);
            s.along = angle >= 0.0 && angle <= pi / 2.0;
            s.across = std::hypot(dx, q.z) - r;
            s.up = q.y;
            break;
        }
    }
    return s;
}

// Whether a ball of radius reach round the point stays out of the piece's solid parts.
bool freeIn(const Section& s, double reach) {
    if (!s.along) return true;
    const double x = std::abs(s.across), y = s.up;
    if (x >= outerHalf + reach || y <= -slab - reach) return true;  // beside or under the piece
    if (y >= railTop + reach) return true;                          // above everything
    if (x <= lipEdge - reach) return y >= reach;                    // the open channel above the floor
    // Under the lips, between the rails.
    if (x > halfWidth - reach || y < reach || y > lipUnder - reach) return false;
    // The rounded corner: inside its arc.
    const double cx = halfWidth - filletRadius;
    if (x > cx && y < filletRadius) return std::hypot(x - cx, y - filletRadius) <= filletRadius - reach;
    return true;
}

}  // namespace

bool RingClearance::clear(const std::vector<CoursePiece>& pieces, const glm::dmat4& ring) {
    const glm::dvec3 centre(ring[3]);
    const glm::dvec3 across(ring[0]), up(ring[1]), ahead(ring[2]);
    const double scale = glm::length(up);
    const double reach = (tubeRadius + margin) * scale;
    // The ring spins about its own vertical: every turn of it is checked.
    constexpr int spins = 12, around = 48;
    for (int k = 0; k < spins; ++k) {
        const double spin = pi * k / spins;
        const glm::dvec3 side = std::cos(spin) * across + std::sin(spin) * ahead;
        for (int i = 0; i < around; ++i) {
            const double a = 2.0 * pi * i / around;
            const glm::dvec3 point = centre + ringRadius * (std::cos(a) * side + std::sin(a) * up);
            for (const CoursePiece& piece : pieces) {
                if (!freeIn(sectionOf(piece, point), reach)) return false;
            }
        }
    }
    return true;
}

glm::dmat4 RingClearance::fitted(const std::vector<CoursePiece>& pieces, const glm::dmat4& ring) {
    if (clear(pieces, ring)) return ring;
    const glm::dvec3 centre(ring[3]);
    for (double scale = 0.95; scale > smallestScale; scale -= 0.05) {
        glm::dmat4 smaller = ring;
        for (int c = 0; c < 3; ++c) smaller[c] = ring[c] * scale;
        smaller[3] = glm::dvec4(centre, 1.0);
        if (clear(pieces, smaller)) return smaller;
    }
    glm::dmat4 smallest = ring;
    for (int c = 0; c < 3; ++c) smallest[c] = ring[c] * smallestScale;
    return smallest;
}

}  // namespace pelk::coursegen
