#include "tools/meshgen/CourseLayout.h"

#include "track/TrackFile.h"

#include <cmath>
#include <vector>

namespace pelk::meshgen {

namespace {

constexpr double pi = 3.14159265358979323846;

// Rotation about +y by yaw (x' = x cos + z sin, z' = -x sin + z cos): a positive
// yaw turns +z toward +x, the player's left.
glm::dmat4 yawMatrix(double c, double s) {
    glm::dmat4 m(1.0);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return m;
}

glm::mat4 asWritten(const glm::dmat4& m) {
    glm::mat4 written(1.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float v = static_cast<float>(m[c][r]);
            if (std::abs(v) < 1e-6f) v = 0.0f;  // no -0 and no 1e-17 from cos(pi/2)
            written[c][r] = v;
        }
    }
    return written;
}

}  // namespace

CourseLayout::CourseLayout(const glm::dvec3& start, int startTurns) : entry(start), quarterTurns(startTurns) {}

glm::dvec3 CourseLayout::turn(const glm::dvec3& local, int quarterTurns) {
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
    entry += turn({info.exitX, info.exitY, info.exitZ}, quarterTurns);
    quarterTurns += info.exitQuarterTurns;
}

void CourseLayout::addRing(double t) {
    const Placement& piece = pieces.back();
    const glm::dvec3 local = ChannelPiece::floorCentre(piece.kind, t) + glm::dvec3(0.0, ringHeight, 0.0);
    rings.push_back({piece.entry + turn(local, piece.quarterTurns),
                     piece.quarterTurns * pi / 2.0 + ChannelPiece::heading(piece.kind, t)});
}

glm::dmat4 CourseLayout::pieceMatrix(const Placement& piece) {
    const glm::dvec3 x = turn({1.0, 0.0, 0.0}, piece.quarterTurns);
    glm::dmat4 m = yawMatrix(x.x, -x.z);
    m[3] = glm::dvec4(piece.entry, 1.0);
    return m;
}

glm::dmat4 CourseLayout::ringMatrix(const RingPlacement& ring) {
    glm::dmat4 m = yawMatrix(std::cos(ring.yaw), std::sin(ring.yaw));
    m[3] = glm::dvec4(ring.centre, 1.0);
    return m;
}

std::string CourseLayout::toTrackFile(double bestTime) const {
    // Through the game's own writer: the shipped course reads back as a saved one.
    std::vector<TrackElement> written;
    for (const Placement& piece : pieces) {
        written.push_back({pieceKindInfo(piece.kind).keyword, asWritten(pieceMatrix(piece))});
    }
    std::vector<glm::mat4> writtenRings;
    for (const RingPlacement& ring : rings) writtenRings.push_back(asWritten(ringMatrix(ring)));
    return formatTrack(written, writtenRings, bestTime);
}

}  // namespace pelk::meshgen
