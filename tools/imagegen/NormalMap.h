#pragma once
// Tangent-space normal maps from height fields. Heights are stored bottom row
// first like Image, so +y is the direction of increasing texture t: the
// bitangent direction of our tangent frames, which the green channel encodes.
#include "tools/imagegen/Image.h"

#include <vector>

namespace pelk::imagegen {

struct HeightField {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    HeightField(int w, int h) : width(w), height(h), values(static_cast<size_t>(w) * h, 0.0f) {}
    float& at(int x, int y) { return values[static_cast<size_t>(y) * width + x]; }
    float at(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};

// strength scales the slopes (height units per texel). wrapX / wrapY choose
// between tiling and clamped differences at the borders. xScale, when given,
// corrects the x slope per row (e.g. 1 / cos(latitude) on an equirectangular map).
Image normalMapFromHeight(const HeightField& field, float strength, bool wrapX, bool wrapY,
                          const std::vector<float>* xScalePerRow = nullptr);

}  // namespace pelk::imagegen
