#pragma once
// Rings clear of the course: a ring's tube, as the ring spins about its own vertical,
// stays out of the pieces' solid parts (floor, rails, the lips over the channel and the
// rounded corners between floor and rails). The ring's centre is where it is taken, so
// a ring that does not fit is made smaller, never moved.
#include "track/Course.h"

#include <glm/glm.hpp>

#include <vector>

namespace pelk::coursegen {

class RingClearance {
public:
    // The ring mesh: the tube's centre circle and the tube, at scale 1.
    static constexpr double ringRadius = 0.5;
    static constexpr double tubeRadius = 0.06;
    // Air kept between the tube and any solid part.
    static constexpr double margin = 0.02;
    // The smallest a ring is made to fit.
    static constexpr double smallestScale = 0.3;

    // Whether the ring placed by ring (its scale as the matrix holds it) is clear of every piece.
    static bool clear(const std::vector<CoursePiece>& pieces, const glm::dmat4& ring);
    // ring, made as much smaller as it must be to be clear (in steps of 5 %, at least
    // smallestScale); as it is when it is clear already.
    static glm::dmat4 fitted(const std::vector<CoursePiece>& pieces, const glm::dmat4& ring);
};

}  // namespace pelk::coursegen
