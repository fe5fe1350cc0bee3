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
// The image is as large as the target and read texel by texel (nearest,
// clamped to its edge), so the taps fetch whole texels by index: no
// coordinate scaling or filtering per tap.
// The widest taps (8 across, 6 up and down) are the blur's reach, which the
// game relies on to shade only the tiles near something glowing.
uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

const int acrossOffsets[7] = int[7](0, 1, 2, 3, 4, 5, 8);
const float acrossWeights[7] = float[7](0.10125334, 0.09815404, 0.08941382, 0.07654180, 0.06157298, 0.07961032, 0.04408037);
const int upDownOffsets[7] = int[7](0, 1, 2, 3, 4, 5, 6);
const float upDownWeights[7] = float[7](0.12127243, 0.11645443, 0.10311878, 0.08419904, 0.06339626, 0.04401561, 0.02817967);

void main() {
    bool across = horizontal != 0;
    ivec2 last = textureSize(image, 0) - 1;
    ivec2 texel = ivec2(gl_FragCoord.xy);
    ivec2 axis = across ? ivec2(1, 0) : ivec2(0, 1);
    vec4 sum = (across ? acrossWeights[0] : upDownWeights[0]) * texelFetch(image, texel, 0);
    for (int i = 1; i < 7; ++i) {
        ivec2 offset = (across ? acrossOffsets[i] : upDownOffsets[i]) * axis;
        float weight = across ? acrossWeights[i] : upDownWeights[i];
        sum += weight * (texelFetch(image, min(texel + offset, last), 0) +
                         texelFetch(image, max(texel - offset, ivec2(0)), 0));
    }
    fragColor = sum;
}
