#version 330 core
// One separable Gaussian pass over the glow image, one texel per tap.
in vec2 UV;

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

// exp(-i * i / (2 * 2.5 * 2.5)) for i = 0..5 (sigma 2.5, radius 5: cut at two
// sigma), normalised so the 11 taps sum to 1. Three full-window passes of this
// are most of the race frame's cost on a software rasteriser; 11 taps instead
// of the 13 of sigma 3 trim them by a tenth, and the halo stays within a few
// levels of the wider one. Constants, so that llvmpipe does not evaluate the
// exponentials and a division for every pixel of every pass.
const float weights[6] = float[6](0.16396721, 0.15136081, 0.11906463, 0.07981141, 0.04558900, 0.02219055);

void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 stepDir = (horizontal != 0) ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec4 sum = weights[0] * texture(image, UV);
    for (int i = 1; i <= 5; ++i) {
        vec2 offset = float(i) * stepDir;
        sum += weights[i] * (texture(image, UV + offset) + texture(image, UV - offset));
    }
    fragColor = sum;
}
