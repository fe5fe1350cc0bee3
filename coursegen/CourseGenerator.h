#pragma once
// Seeded random courses: a chain of track pieces, each entered where the one
// before exits, with a ring on every piece after the first. Candidate i of a seed
// is always the same course, so a prover can try candidates in order.
#include "physics/PhysicsWorld.h"
#include "track/PieceKinds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelk::coursegen {

struct GeneratedPiece {
    PieceKind kind;
    glm::dvec3 entry;  // floor centre at the entry, world
    int quarterTurns;  // travel direction at the entry: 0 = +z, 1 = +x, 2 = -z, 3 = -x
    glm::dmat4 model() const;
};

struct GeneratedCourse {
    std::uint64_t seed = 0;
    int candidate = 0;
    std::vector<GeneratedPiece> pieces;
    std::vector<glm::dmat4> rings;
    // The course file, as the game writes it.
    std::string toTrackText(double bestTime) const;
};

// An axis-aligned box; pieces only ever face along the world axes, so a box in a
// piece's own frame stays a box in the world.
struct Box {
    glm::dvec3 min, max;
};

class CourseGenerator {
public:
    static constexpr int minPieces = 8;
    static constexpr int maxPieces = 60;
    static constexpr int defaultPieces = 20;
    // 0 is the plain layout (rings on the centre line); 1 .. maxDifficulty move the
    // rings off the line a marble rolls by itself and allow ever more, ever faster
    // hairpins (see layoutRules).
    static constexpr int maxDifficulty = 9;

    // Where Enter drops the marble (the physics world's restart position); the first
    // ramp lies under it, a metre in.
    static constexpr double restartX = PhysicsWorld::restartX, restartY = PhysicsWorld::restartY,
                            restartZ = PhysicsWorld::restartZ;
    // The centre line stays within the shipped course's own extents: steering
    // pushes at the marble's world position, so far from the x and z axes a push
    // also spins the marble about the vertical, and that much is proven drivable.
    static constexpr double maxAbsX = 12.0, maxAbsZ = 36.0;
    // Lowest floor allowed: the slab underneath (0.25) and some air stay above y = 0.
    static constexpr double minFloorY = 1.0;
    // Room kept free above every floor: the marble, a bounce, the chase camera's view.
    static constexpr double headroom = 3.0;
    // Least gap between the volumes of two pieces that do not join.
    static constexpr double clearance = 0.6;
    static constexpr double ringHeight = 0.5;  // ring centre above the floor, on the centre line

    // pieces is clamped to minPieces .. maxPieces, difficulty to 0 .. maxDifficulty.
    CourseGenerator(std::uint64_t courseSeed, int pieces, int difficulty = 0);

    // Nothing when this candidate's search ran out of steps (rare; try the next).
    std::optional<GeneratedCourse> candidate(int index) const;

    std::uint64_t getSeed() const { return seed; }
    int getPieceCount() const { return pieceCount; }
    int getDifficulty() const { return difficulty; }

    // Conservative boxes around the swept channel and the headroom above it.
    static std::vector<Box> pieceVolume(const GeneratedPiece& piece);
    static bool boxesClash(const Box& a, const Box& b);  // closer than the clearance
    // The centre line of a placed piece at fraction t, world.
    static glm::dvec3 centreLine(const GeneratedPiece& piece, double t);
    static glm::dvec3 exitOf(const GeneratedPiece& piece);
    // Rotates a local offset by whole quarter turns about +y, exactly.
    static glm::dvec3 turn(const glm::dvec3& local, int quarterTurns);

private:
    std::uint64_t seed;
    int pieceCount;
    int difficulty;
};

}  // namespace pelk::coursegen
