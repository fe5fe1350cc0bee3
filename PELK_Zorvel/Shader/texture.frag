#version 330 core
// Composite of the race frame: the sharp picture plus the blurred glow.
// Screen-blended so bright glow saturates softly instead of clipping hard.
// Both images are as large as the window and read texel for pixel, so they
// are fetched by index, without scaling or filtering a coordinate.
uniform sampler2D renderedTexture;
uniform sampler2D gaussianTexture;

layout(location = 0) out vec4 fragColor;

const float bloomStrength = 2.0;

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 picture = texelFetch(renderedTexture, texel, 0).rgb;
    vec3 glow = clamp(texelFetch(gaussianTexture, texel, 0).rgb * bloomStrength, 0.0, 1.0);
    // Alpha 1: the composite is drawn with alpha blending on.
    fragColor = vec4(1.0 - (1.0 - picture) * (1.0 - glow), 1.0);
}
