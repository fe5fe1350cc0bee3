#pragma once
// The four track pieces: one U-shaped channel profile (floor, rounded inner
// corners, two rails with lips over the channel, a slab underneath) swept along each kind's path.
// Local frame: the marble travels along +z, +y is up, +x is the player's left;
// the entry is centred at the origin on the floor surface.
#include "tools/meshgen/MeshBuilder.h"

#include <glm/glm.hpp>

namespace pelk::meshgen {

namespace channel {
constexpr double halfWidth = 1.0;       // floor half width between the rails
constexpr double railHeight = 0.9;      // inner rail face above the floor
constexpr double railWidth = 0.2;
constexpr double lipWidth = 0.12;       // overhang of the rail top into the channel
constexpr double lipThickness = 0.08;
constexpr double floorThickness = 0.25;
constexpr double filletRadius = 0.2;    // rounded inner corner, tighter than the marble so it never rolls on it
constexpr double straightLength = 8.0;
constexpr double rampLength = 10.0;
constexpr double rampDrop = 2.0;
constexpr double curveRadius = 5.0;     // of the channel's centre line
constexpr double curveBankDegrees = 5.0;  // outer side raised mid-curve, level at both ends
}  // namespace channel

enum class PieceKind { Ramp, Straight, Left, Right };
constexpr int pieceKindCount = 4;

// Where the next piece's entry sits, in this piece's own frame, and how far the
// travel direction has turned (+1 = a quarter turn left, toward +x). The course
// is chained from this table alone.
struct ExitFrame {
    const char* keyword;
    double x, y, z;
    int quarterTurns;
};
constexpr ExitFrame exitFrames[pieceKindCount] = {
    {"ramp", 0.0, -channel::rampDrop, channel::rampLength, 0},
    {"straight", 0.0, 0.0, channel::straightLength, 0},
    {"left", channel::curveRadius, 0.0, channel::curveRadius, 1},
    {"right", -channel::curveRadius, 0.0, channel::curveRadius, -1},
};
inline const ExitFrame& exitFrame(PieceKind kind) { return exitFrames[static_cast<int>(kind)]; }

class ChannelPiece {
public:
    explicit ChannelPiece(PieceKind kind);

    const MeshBuilder& drawn() const { return drawnMesh; }        // with end caps
    const MeshBuilder& collision() const { return collisionMesh; }  // no end caps, so seams never catch

    // Centre of the floor surface at fraction t of the piece, and the travel
    // direction there as a yaw angle (radians, 0 = +z, positive toward +x).
    static glm::dvec3 floorCentre(PieceKind kind, double t);
    static double heading(PieceKind kind, double t);
    static double bank(PieceKind kind, double t);
    // Sections along the piece: the drawn surface is finer; the collision surface
    // keeps few, because every triangle edge the marble rolls across costs it speed.
    static int drawnSegments(PieceKind kind);
    static int collisionSegments(PieceKind kind);

private:
    MeshBuilder drawnMesh;
    MeshBuilder collisionMesh;
};

}  // namespace pelk::meshgen
