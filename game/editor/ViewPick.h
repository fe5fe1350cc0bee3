#pragma once
#include "track/Course.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>

namespace pelk {

// A left click in the editor: the piece or ring the view's ray points at. Each object
// is a bounding sphere (a piece's around its centre line's middle, a ring's around its
// centre, grown with the placement's largest scale); of those the ray passes through,
// the one it passes closest to the centre of, for its size, is picked, so a ring lying
// on a piece can be picked as well as the piece.
class ViewPick {
public:
    struct Picked {
        bool ring = false;
        std::size_t index = 0;
    };
    static constexpr float ringRadius = 1.5f;
    static constexpr float channelHalfWidth = 1.5f;

    // direction need not be of unit length; nothing when the ray meets no object.
    static std::optional<Picked> pick(const Course& course, const glm::vec3& origin, const glm::vec3& direction);
    // A piece's bounding sphere in the world.
    static glm::vec3 pieceCentre(const CoursePiece& piece);
    static float pieceRadius(const CoursePiece& piece);
};

}  // namespace pelk
