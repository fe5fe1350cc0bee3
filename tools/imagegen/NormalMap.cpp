/*
 * Turns heights into normals by taking the difference between the neighbours on either side of a
 * texel, tilting the normal against that slope and packing it from [-1, 1] into [0, 1]. Flat
 * ground becomes (0.5, 0.5, 1).
 */
#include "tools/imagegen/NormalMap.h"

#include <algorithm>

namespace pelk::imagegen {

Image normalMapFromHeight(const HeightField& field, float strength, bool wrapX, bool wrapY,
                          const std::vector<float>* xScalePerRow) {
    const int w = field.width, h = field.height;
    Image out(w, h);
    auto sample = [&](int x, int y) {
        // Adding w first keeps x = -1 from giving a negative remainder; it becomes w - 1.
        x = wrapX ? (x + w) % w : std::clamp(x, 0, w - 1);
        y = wrapY ? (y + h) % h : std::clamp(y, 0, h - 1);
        return field.at(x, y);
    };
    for (int y = 0; y < h; ++y) {
        const float xScale = xScalePerRow ? (*xScalePerRow)[y] : 1.0f;
        for (int x = 0; x < w; ++x) {
            const float dx = (sample(x + 1, y) - sample(x - 1, y)) * 0.5f * xScale;
            const float dy = (sample(x, y + 1) - sample(x, y - 1)) * 0.5f;
            const glm::vec3 n = glm::normalize(glm::vec3(-dx * strength, -dy * strength, 1.0f));
            out.at(x, y) = glm::vec4(n * 0.5f + 0.5f, 1.0f);
        }
    }
    return out;
}

}  // namespace pelk::imagegen
