#pragma once
// Chains track pieces by their exit frames and places rings on the racing line,
// then writes the course in the track file's format.
#include "tools/meshgen/ChannelPiece.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk::meshgen {

class CourseLayout {
public:
    struct Placement {
        PieceKind kind;
        glm::dvec3 entry;  // floor centre at the entry, world
        int quarterTurns;  // travel direction at the entry: 0 = +z, 1 = +x, -1 = -x
    };
    struct RingPlacement {
        glm::dvec3 centre;
        double yaw;  // radians about +y, 0 = ring axis along +z
    };

    // Height of a ring's centre above the floor: the ring stands on the floor and
    // the marble's centre passes within the pickup distance anywhere in the channel.
    static constexpr double ringHeight = 0.5;

    CourseLayout(const glm::dvec3& start, int startTurns);

    void add(PieceKind kind);
    // A ring on the last piece added, at fraction t of its length.
    void addRing(double t);

    const std::vector<Placement>& getPieces() const { return pieces; }
    const std::vector<RingPlacement>& getRings() const { return rings; }
    glm::dvec3 nextEntry() const { return entry; }

    // "Writing this to a file.", one line per piece and ring, then the best time;
    // numbers as a default output stream writes the game's floats.
    std::string toTrackFile(double bestTime) const;

    static glm::dmat4 pieceMatrix(const Placement& piece);
    static glm::dmat4 ringMatrix(const RingPlacement& ring);
    // Rotates a local offset by whole quarter turns about +y, exactly.
    static glm::dvec3 turn(const glm::dvec3& local, int quarterTurns);

private:
    std::vector<Placement> pieces;
    std::vector<RingPlacement> rings;
    glm::dvec3 entry;
    int quarterTurns;
};

}  // namespace pelk::meshgen
