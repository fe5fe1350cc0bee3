#pragma once
// Coverage-mask filters for outlines, glows and shadows.
#include "tools/imagegen/FontFace.h"

namespace pelk::imagegen {

// A copy with `border` empty texels added on every side.
Mask padded(const Mask& mask, int border);
// Grows the covered area by `radius` texels, anti-aliased.
Mask dilated(const Mask& mask, float radius);
// Three box-blur passes of the given radius (close to a Gaussian).
Mask blurred(const Mask& mask, int radius);

}  // namespace pelk::imagegen
