/*
 * Answers both floor queries by walking the samples of the pieces through sampleOf() and keeping
 * the best in an optional, which stays empty when nothing qualifies.
 */
#include "game/race/CourseFloor.h"

#include "track/PieceKinds.h"

#include <cmath>

namespace pelk {

namespace {

// Sample s of the piece's centre line, placed.
FloorPoint sampleOf(const CoursePiece& piece, int s) {
    // Both ends count, so s runs from 0 to 64 and 32 is the middle, t = 0.5.
    const double t = static_cast<double>(s) / CourseFloor::samples;
    const glm::mat4& placement = piece.placement;
    FloorPoint point;
    point.at = glm::vec3(placement * glm::vec4(glm::vec3(pieceCentreLine(piece.kind, t)), 1.0f));
    const double heading = pieceHeading(piece.kind, t);
    // The fourth component 0 leaves out the placement's translation, as a direction needs; the
    // point above uses 1.
    const glm::vec3 travel(placement * glm::vec4(static_cast<float>(std::sin(heading)), 0.0f,
                                                 static_cast<float>(std::cos(heading)), 0.0f));
    point.yaw = std::atan2(travel.x, travel.z);
    point.up = glm::normalize(glm::vec3(placement[1]));
    return point;
}

}  // namespace

std::optional<FloorPoint> CourseFloor::nearest(const std::vector<CoursePiece>& pieces, const glm::vec3& point,
                                               int endSamples) {
    std::optional<FloorPoint> best;
    float bestDistance = 0.0f;
    for (const CoursePiece& piece : pieces) {
        // With endSamples 8, s runs from 8 to 56; above 32 no sample is left and the result is
        // empty.
        for (int s = endSamples; s <= samples - endSamples; ++s) {
            const FloorPoint sample = sampleOf(piece, s);
            const float distance = glm::distance(sample.at, point);
            if (best && distance >= bestDistance) continue;
            best = sample;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<FloorPoint> CourseFloor::below(const std::vector<CoursePiece>& pieces, const glm::vec3& point) {
    std::optional<FloorPoint> best;
    for (const CoursePiece& piece : pieces) {
        for (int s = 0; s <= samples; ++s) {
            const FloorPoint sample = sampleOf(piece, s);
            if (sample.at.y > point.y) continue;
            // Measured flat, ignoring height, around each sample.
            if (std::hypot(sample.at.x - point.x, sample.at.z - point.z) > halfWidth) continue;
            if (!best || sample.at.y > best->at.y) best = sample;
        }
    }
    return best;
}

}  // namespace pelk
