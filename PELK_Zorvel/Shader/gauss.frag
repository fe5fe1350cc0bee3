#version 330 core
// One separable Gaussian pass over the glow image, one texel per tap.
in vec2 UV;

uniform sampler2D image;
uniform int horizontal;

layout(location = 0) out vec4 fragColor;

const int radius = 6;
const float sigma = 3.0;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 stepDir = (horizontal != 0) ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    vec4 sum = vec4(0.0);
    float weightSum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        float w = exp(-float(i * i) / (2.0 * sigma * sigma));
        sum += w * texture(image, UV + float(i) * stepDir);
        weightSum += w;
    }
    fragColor = sum / weightSum;
}
