#version 330 core
// One separable Gaussian pass (sigma 4.5 texels) over the glow image. The blur
// runs horizontally, vertically, horizontally: the two horizontal passes may
// sample sparsely beyond three texels (every second texel, each tap weighted
// with the Gaussian's integral over the texels it stands for), because their
// combs convolve to a dense kernel; the single vertical pass samples densely out
// to six texels. Together a halo of about 6 texels' sigma across and 4.5 up and
// down, for 13 + 17 + 13 taps a pixel. The weights are constants, so llvmpipe
// evaluates no exponentials per pixel.
in vec2 UV;

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

const float acrossOffsets[7] = float[7](0.0, 1.0, 2.0, 3.0, 5.0, 7.0, 9.0);
const float acrossWeights[7] = float[7](0.09085846, 0.08865150, 0.08234710, 0.10498370, 0.09840511, 0.05493406, 0.02524929);
const float upDownOffsets[9] = float[9](0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0);
const float upDownWeights[9] = float[9](0.08977416, 0.08759355, 0.08136438, 0.07195118, 0.06057353, 0.04854776, 0.05165427, 0.03770376, 0.01572448);

void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec4 centre = texture(image, UV);
    vec4 sum;
    if (horizontal != 0) {
        sum = acrossWeights[0] * centre;
        for (int i = 1; i < 7; ++i) {
            vec2 offset = vec2(acrossOffsets[i] * texel.x, 0.0);
            sum += acrossWeights[i] * (texture(image, UV + offset) + texture(image, UV - offset));
        }
    } else {
        sum = upDownWeights[0] * centre;
        for (int i = 1; i < 9; ++i) {
            vec2 offset = vec2(0.0, upDownOffsets[i] * texel.y);
            sum += upDownWeights[i] * (texture(image, UV + offset) + texture(image, UV - offset));
        }
    }
    fragColor = sum;
}
