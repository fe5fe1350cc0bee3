/*
 * Works out where a joined piece goes, and the order and names of the kinds that can be joined.
 * The placement comes from the exit offset and quarter turns in the piece table.
 */
#include "game/editor/PieceJoint.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace pelk {

glm::mat4 joinedPlacement(const glm::mat4& placement, PieceKind kind) {
    const PieceKindInfo& info = pieceKindInfo(kind);
    // Quarter turns: exact cosines and sines, no rounding dust from pi.
    static const int cosines[4] = {1, 0, -1, 0};
    static const int sines[4] = {0, 1, 0, -1};
    // In C++ the remainder of a negative number is not positive, so 4 is added: -1 turns give 3,
    // which selects cosine 0 and sine -1.
    const int quarter = ((info.exitQuarterTurns % 4) + 4) % 4;
    const glm::dmat4 exit = glm::translate(glm::dmat4(1.0), glm::dvec3(info.exitX, info.exitY, info.exitZ)) *
                            yawRotation(cosines[quarter], sines[quarter]);
    // Multiplied on the right, so the exit is taken in the old piece's own axes; doubles hold off
    // rounding until the final conversion.
    return glm::mat4(glm::dmat4(placement) * exit);
}

PieceKind nextJoinKind(PieceKind kind) {
    switch (kind) {
        case PieceKind::Straight: return PieceKind::Left;
        case PieceKind::Left: return PieceKind::Right;
        case PieceKind::Right: return PieceKind::Ramp;
        case PieceKind::Ramp: break;
    }
    return PieceKind::Straight;
}

const char* joinKindName(PieceKind kind) {
    switch (kind) {
        case PieceKind::Left: return "left curve";
        case PieceKind::Right: return "right curve";
        case PieceKind::Ramp: return "ramp";
        case PieceKind::Straight: break;
    }
    return "straight";
}

}  // namespace pelk
