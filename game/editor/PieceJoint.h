#pragma once
#include "track/PieceKinds.h"

#include <glm/glm.hpp>

namespace pelk {

// Where a piece goes so that its entry lies on the exit of another: the exit frame of
// `kind` (its table entry: the offset, then the quarter turns) placed by `placement`.
// The new piece takes the old one's placement on, scale included.
glm::mat4 joinedPlacement(const glm::mat4& placement, PieceKind kind);

// G in the editor: the kind J adds after `kind`, round straight, left, right, ramp.
PieceKind nextJoinKind(PieceKind kind);
// How the editor display names a kind J adds: "straight", "left curve", "right curve", "ramp".
const char* joinKindName(PieceKind kind);

}  // namespace pelk
