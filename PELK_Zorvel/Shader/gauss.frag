#version 330 core
// One separable Gaussian pass over the glow image, one texel per tap.
in vec2 UV;

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

// exp(-i * i / (2 * 3 * 3)) for i = 0..6 (sigma 3, radius 6), normalised so the
// 13 taps sum to 1. Kept as constants: llvmpipe would otherwise evaluate the
// exponentials and the division for every pixel of all three passes.
const float weights[7] = float[7](0.13702282, 0.12961803, 0.10971929, 0.08310854, 0.05633176, 0.03416694,
                                  0.01854402);

void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 stepDir = (horizontal != 0) ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec4 sum = weights[0] * texture(image, UV);
    for (int i = 1; i <= 6; ++i) {
        vec2 offset = float(i) * stepDir;
        sum += weights[i] * (texture(image, UV + offset) + texture(image, UV - offset));
    }
    fragColor = sum;
}
