#pragma once
// A 64-bit fingerprint of a course, so a ghost recorded on one course is never
// replayed on another.
//
// Covered: the pieces in their order, each with its keyword and all 16 model
// matrix elements, then the rings in their order with all 16 elements. Pieces
// and rings are two separate sequences: how they are interleaved in the file
// does not matter (saving writes all pieces first anyway), their order within
// each list does (piece i owns body i, a ring's place is its ring index).
// Each element counts as the track file writes it, 6 significant digits, so a
// course edited in memory digests the same before and after it is saved and
// read back.
// Not covered: the best time, the file's first line, unknown words, spacing.
//
// FNV-1a 64 over: piece count, then per piece "keyword\0" and the 16 numbers,
// then ring count and the ring numbers; numbers as "%.6g" text in the C locale
// ("-0" and "0" differ), each ended by a space; counts as 8 little-endian bytes.
#include "track/TrackFile.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk {
struct DrawnCourse;
}  // namespace pelk

namespace pelk::ghost {

// Records as the track reader gives them: "ring" is a ring, any other keyword a piece.
std::uint64_t courseDigest(const std::vector<TrackRecord>& records);
// The course as saving sees it (the same lists formatTrack takes).
std::uint64_t courseDigest(const std::vector<TrackElement>& pieces, const std::vector<glm::mat4>& rings);
// The course the game has loaded (only pieces that a file can name count, as saving writes).
std::uint64_t courseDigest(const DrawnCourse& drawn);

}  // namespace pelk::ghost
