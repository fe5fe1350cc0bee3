#pragma once

namespace pelk::scene {

// Two triangles covering clip space, three floats a vertex: the screens, the blur passes
// and the composite all draw it.
inline constexpr float fullScreenQuad[18] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};

}  // namespace pelk::scene
