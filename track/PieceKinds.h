#pragma once
// The four kinds of track piece, in one table shared by the mesh generator, the
// game and the course generator: the keyword a course file names a piece by, the
// base name of its mesh files, and where the next piece's entry sits.
// A piece's own frame: the marble travels along +z, +y is up, +x is the player's
// left; the entry is the floor centre at the origin.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pelk {

enum class PieceKind { Ramp, Straight, Left, Right };
constexpr int pieceKindCount = 4;

namespace pieceSize {
constexpr double straightLength = 8.0;
constexpr double rampLength = 10.0;
constexpr double rampDrop = 2.0;
constexpr double curveRadius = 5.0;  // of the channel's centre line
}  // namespace pieceSize

struct PieceKindInfo {
    PieceKind kind;
    const char* keyword;   // in course files and the editor
    const char* baseName;  // of the meshes in PELK_Zorvel/Objects/V2/
    // The next piece's entry in this piece's frame, and how far the travel
    // direction has turned there (+1 = a quarter turn left, toward +x).
    double exitX, exitY, exitZ;
    int exitQuarterTurns;
};

constexpr PieceKindInfo pieceKinds[pieceKindCount] = {
    {PieceKind::Ramp, "ramp", "ramp", 0.0, -pieceSize::rampDrop, pieceSize::rampLength, 0},
    {PieceKind::Straight, "straight", "straight", 0.0, 0.0, pieceSize::straightLength, 0},
    {PieceKind::Left, "left", "left", pieceSize::curveRadius, 0.0, pieceSize::curveRadius, 1},
    {PieceKind::Right, "right", "right", -pieceSize::curveRadius, 0.0, pieceSize::curveRadius, -1},
};

constexpr const PieceKindInfo& pieceKindInfo(PieceKind kind) { return pieceKinds[static_cast<int>(kind)]; }

// Exact comparison, case-sensitive, whole word; nothing for "ring" or any other word.
std::optional<PieceKind> pieceKindFromKeyword(std::string_view word);
bool isPieceKeyword(std::string_view word);
// "PELK_Zorvel/Objects/V2/" + base name, without extension.
std::string pieceBasePath(PieceKind kind);

// Rotation about +y from the cosine and sine of a yaw (x' = x cos + z sin,
// z' = -x sin + z cos): a positive yaw turns +z toward +x, the player's left.
glm::dmat4 yawRotation(double cosine, double sine);
// A placement as a course file holds it: floats, with the rounding dust of the
// turns (-0, 1e-17 from cos(pi/2)) written as 0.
glm::mat4 placementForFile(const glm::dmat4& placement);

// The centre of the floor surface at fraction t (0..1) of the piece, in its own
// frame, and the travel direction there as a yaw (radians, 0 = +z, positive
// toward +x). At t = 1 they give the exit frame of the table.
glm::dvec3 pieceCentreLine(PieceKind kind, double t);
double pieceHeading(PieceKind kind, double t);

}  // namespace pelk
