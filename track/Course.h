#pragma once
// A course as plain data: what the track file holds, what the editor edits, what
// the course generator makes and what replaces the course in one call. Nothing here
// draws or collides: the game builds its bodies (and its drawing) from this.
#include "track/PieceKinds.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk {

struct TrackFileData;

struct CoursePiece {
    PieceKind kind = PieceKind::Straight;
    glm::mat4 placement{1.0f};
    bool operator==(const CoursePiece& other) const { return kind == other.kind && placement == other.placement; }
};

struct Course {
    std::vector<CoursePiece> pieces;  // piece i owns physics body i once built
    std::vector<glm::mat4> rings;     // a ring's position in the list is its index
    double bestTime = 0.0;            // as the file records it; 0 when it records none

    // The file's pieces and rings in file order, and its best time.
    static Course fromTrack(const TrackFileData& file);
    // The whole file as the game saves it.
    std::string text() const;
    bool operator==(const Course& other) const {
        return pieces == other.pieces && rings == other.rings && bestTime == other.bestTime;
    }
    bool operator!=(const Course& other) const { return !(*this == other); }
};

}  // namespace pelk
