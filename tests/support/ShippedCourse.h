#pragma once
// The shipped course for the data tests: its pieces' collision triangles in
// world coordinates and a downward ray against them.
#include "track/PieceKinds.h"
#include "track/TrackFile.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk::test {

inline const char* const shippedTrackPath = "PELK_Zorvel/Tracks/1.track";
// The four pieces' keywords, from the game's own table.
inline const std::vector<const char*> pieceKeywords = [] {
    std::vector<const char*> keywords;
    for (const PieceKindInfo& info : pieceKinds) keywords.push_back(info.keyword);
    return keywords;
}();
std::string meshPath(const std::string& name, const char* extension);  // PELK_Zorvel/Objects/V2/name.ext

struct WorldTriangle {
    glm::vec3 a, b, c;
    int piece;
};

struct ShippedCourse {
    TrackFileData file;
    std::vector<TrackRecord> pieces;  // the piece records, in file order
    std::vector<glm::mat4> rings;
    std::vector<std::vector<glm::vec3>> localCollision;  // STL corners per piece, own coordinates
    std::vector<WorldTriangle> triangles;                // every piece's STL, placed

    bool load();  // false when the track or a piece's STL cannot be read
    // Highest collision surface straight below p (within maxDrop): its height and
    // piece, or false when nothing is there.
    bool surfaceBelow(const glm::vec3& p, float maxDrop, float& height, int& piece) const;
};

}  // namespace pelk::test
