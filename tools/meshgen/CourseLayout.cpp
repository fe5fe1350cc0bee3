/*
 * Keeps a running entry point and heading that each added piece records and then moves on, so
 * pieces must be added in course order. Rings take their frame from the latest piece, and matrices
 * are built only when needed, in toTrackFile for the written course.
 */
#include "tools/meshgen/CourseLayout.h"

#include "coursegen/RingClearance.h"
#include "track/TrackFile.h"

#include <cmath>
#include <vector>

namespace pelk::meshgen {

namespace {

constexpr double pi = 3.14159265358979323846;

}  // namespace

CourseLayout::CourseLayout(const glm::dvec3& start, int startTurns) : entry(start), quarterTurns(startTurns) {}

glm::dvec3 CourseLayout::turn(const glm::dvec3& local, int quarterTurns) {
    // The second modulo brings negative turns into 0 to 3: -1 becomes 3, so local +z maps to world
    // -x.
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {local.z, local.y, -local.x};
    case 2: return {-local.x, local.y, -local.z};
    case 3: return {-local.z, local.y, local.x};
    default: return local;
    }
}

void CourseLayout::add(PieceKind kind) {
    pieces.push_back({kind, entry, quarterTurns});
    const PieceKindInfo& info = pieceKindInfo(kind);
    // The exit offset is in the piece's own frame, so it must be turned by the entry heading
    // before that heading changes.
    entry += turn({info.exitX, info.exitY, info.exitZ}, quarterTurns);
    quarterTurns += info.exitQuarterTurns;
}

void CourseLayout::addRing(double t) {
    // Needs at least one earlier add(), since back() on an empty vector is undefined.
    const Placement& piece = pieces.back();
    const glm::dvec3 local = ChannelPiece::floorCentre(piece.kind, t) + glm::dvec3(0.0, ringHeight, 0.0);
    rings.push_back({piece.entry + turn(local, piece.quarterTurns),
                     piece.quarterTurns * pi / 2.0 + ChannelPiece::heading(piece.kind, t)});
}

glm::dmat4 CourseLayout::pieceMatrix(const Placement& piece) {
    const glm::dvec3 x = turn({1.0, 0.0, 0.0}, piece.quarterTurns);
    // Cosine and sine come from the turned x axis, exactly 0 or ±1, where std::cos(pi / 2) would
    // leave a tiny residue.
    glm::dmat4 m = yawRotation(x.x, -x.z);
    m[3] = glm::dvec4(piece.entry, 1.0);
    return m;
}

glm::dmat4 CourseLayout::ringMatrix(const RingPlacement& ring) {
    glm::dmat4 m = yawRotation(std::cos(ring.yaw), std::sin(ring.yaw));
    m[3] = glm::dvec4(ring.centre, 1.0);
    return m;
}

std::string CourseLayout::toTrackFile(double bestTime) const {
    // Through the game's own writer: the shipped course reads back as a saved one.
    std::vector<TrackElement> written;
    for (const Placement& piece : pieces) {
        written.push_back({pieceKindInfo(piece.kind).keyword, placementForFile(pieceMatrix(piece))});
    }
    // Each ring as small as it must be for its tube to stay out of the floor and rails.
    std::vector<CoursePiece> placed;
    // Complete before any ring is fitted, because each fit receives the whole course.
    for (const Placement& piece : pieces) placed.push_back({piece.kind, glm::mat4(pieceMatrix(piece))});
    std::vector<glm::mat4> writtenRings;
    for (const RingPlacement& ring : rings) {
        writtenRings.push_back(placementForFile(coursegen::RingClearance::fitted(placed, ringMatrix(ring))));
    }
    return formatTrack(written, writtenRings, bestTime);
}

}  // namespace pelk::meshgen
