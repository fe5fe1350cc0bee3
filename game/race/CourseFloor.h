#pragma once
// Where a course's floor is: the centre line of every piece's floor surface, as the track
// pieces' own table gives it (PieceKinds), placed by each piece's placement.
#include "track/Course.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace pelk {

// A point of the floor's centre line and the way the course runs there: yaw 0 faces +z,
// positive toward +x.
struct FloorPoint {
    glm::vec3 at{0.0f};
    float yaw = 0.0f;
    glm::vec3 up{0.0f, 1.0f, 0.0f};  // the piece's own up
};

class CourseFloor {
public:
    // Every piece is sampled this finely along its centre line (a few centimetres apart).
    static constexpr int samples = 64;
    // Floor half width between the rails.
    static constexpr float halfWidth = 1.0f;

    // The centre line's point nearest point, over every piece, keeping endSamples samples
    // off each end of a piece; nothing without pieces.
    static std::optional<FloorPoint> nearest(const std::vector<CoursePiece>& pieces, const glm::vec3& point,
                                             int endSamples = 0);
    // The first floor a marble dropped at point lands on: the highest centre line point
    // at or below it within the floor's half width across; nothing when none lies there.
    static std::optional<FloorPoint> below(const std::vector<CoursePiece>& pieces, const glm::vec3& point);
};

}  // namespace pelk
