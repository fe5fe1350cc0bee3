#pragma once
// The four track pieces (kinds, lengths and paths in track/PieceKinds.h): one U-shaped channel profile (floor, rounded inner
// corners, two rails with lips over the channel, a slab underneath) swept along each kind's path.
// Local frame: the marble travels along +z, +y is up, +x is the player's left;
// the entry is centred at the origin on the floor surface.
#include "tools/meshgen/MeshBuilder.h"
#include "track/PieceKinds.h"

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
constexpr double curveBankDegrees = 5.0;  // outer side raised mid-curve, level at both ends
}  // namespace channel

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
