/*
 * Builds the layers behind a drawn line of text: a mask can be given an empty border, grown into
 * an outline and softened into a shadow. Growing and blurring keep the mask's size, so coverage
 * that would spread past the edge is lost unless padded() has made room first. The input is left
 * untouched and the result comes back as a new mask.
 */
#include "tools/imagegen/MaskOps.h"

#include <algorithm>
#include <cmath>

namespace pelk::imagegen {

Mask padded(const Mask& mask, int border) {
    Mask out;
    out.width = mask.width + 2 * border;
    out.height = mask.height + 2 * border;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            out.coverage[static_cast<size_t>(y + border) * out.width + x + border] = mask.at(x, y);
    return out;
}

Mask dilated(const Mask& mask, float radius) {
    Mask out = mask;
    // Weights fall to zero at radius + 0.5, so the kernel need not reach further. For radius 7 the
    // reach is 8: a texel at distance 6.5 has weight 1, at 7 it has 0.5 and at 8 nothing.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    const int side = 2 * reach + 1;
    std::vector<float> weights(static_cast<size_t>(side) * side);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            weights[(dy + reach) * side + dx + reach] =
                std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy) {
                const int sy = y + dy;
                if (sy < 0 || sy >= mask.height) continue;
                const float* row = mask.coverage.data() + static_cast<size_t>(sy) * mask.width;
                const float* weightRow = weights.data() + (dy + reach) * side + reach;
                // Clipping dx here saves a test per texel; weightRow points at the kernel's
                // middle, so a negative dx is a valid index.
                for (int dx = std::max(-reach, -x); dx <= std::min(reach, mask.width - 1 - x); ++dx)
                    best = std::max(best, row[x + dx] * weightRow[dx]);
            }
            out.coverage[static_cast<size_t>(y) * mask.width + x] = best;
        }
    }
    return out;
}

namespace {

void boxPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, int radius,
             bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    const float scale = 1.0f / (2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto index = [&](int i) {
            return horizontal ? static_cast<size_t>(line) * width + i : static_cast<size_t>(i) * width + line;
        };
        auto value = [&](int i) { return (i < 0 || i >= length) ? 0.0f : in[index(i)]; };
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i) sum += value(i);
        for (int i = 0; i < length; ++i) {
            out[index(i)] = sum * scale;
            // Slides the window by one texel, so the cost does not grow with the radius. With
            // radius 2, going from 0 to 1 adds texel 3 and drops texel -2. The dropped value is
            // read after its neighbours were written, so in and out must be different buffers.
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

}  // namespace

Mask blurred(const Mask& mask, int radius) {
    Mask out = mask;
    if (radius <= 0) return out;
    std::vector<float> scratch(out.coverage.size());
    // Each round goes through scratch and back, which leaves the result in out. Three rounds
    // spread coverage by 3 * radius texels.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.coverage, scratch, out.width, out.height, radius, true);
        boxPass(scratch, out.coverage, out.width, out.height, radius, false);
    }
    return out;
}

}  // namespace pelk::imagegen
