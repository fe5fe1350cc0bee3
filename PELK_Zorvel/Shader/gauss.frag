#version 330 core
// One separable Gaussian pass over the glow image. The blur runs horizontally,
// vertically, horizontally. The two horizontal passes (sigma 4 texels) sample
// every texel to four, then stand in with one tap each for the texels 5 and 6
// and 7 to 9, weighted with the Gaussian's integral over them; convolved with
// each other they still fall off smoothly from a single texel. The vertical
// pass (sigma 3.5) samples every texel out to six: there a gap would show as
// stripes. Together a halo of about 5 texels' sigma across and 3.5 up and down,
// at 13 taps a pass. Both directions run the same loop, the table picked per tap
// rather than by a branch, which llvmpipe would pay for on both sides; the
// weights are constants, so it evaluates no exponentials per pixel.
in vec2 UV;

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

const float acrossOffsets[7] = float[7](0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 8.0);
const float acrossWeights[7] = float[7](0.10125334, 0.09815404, 0.08941382, 0.07654180, 0.06157298, 0.07961032, 0.04408037);
const float upDownOffsets[7] = float[7](0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
const float upDownWeights[7] = float[7](0.12127243, 0.11645443, 0.10311878, 0.08419904, 0.06339626, 0.04401561, 0.02817967);

void main() {
    bool across = horizontal != 0;
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 axis = across ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec4 sum = (across ? acrossWeights[0] : upDownWeights[0]) * texture(image, UV);
    for (int i = 1; i < 7; ++i) {
        vec2 offset = (across ? acrossOffsets[i] : upDownOffsets[i]) * axis;
        float weight = across ? acrossWeights[i] : upDownWeights[i];
        sum += weight * (texture(image, UV + offset) + texture(image, UV - offset));
    }
    fragColor = sum;
}
