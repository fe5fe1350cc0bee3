#version 330 core
// Composite of the race frame: the sharp picture plus the blurred glow.
// Screen-blended so bright glow saturates softly instead of clipping hard.
// The picture is as large as the window and fetched texel for pixel. The glow is
// as large too, or half as large with the bloom at half resolution: it is read at
// the pixel's place in the window, which for the full-size one (nearest-filtered)
// is exactly its own texel, and for the half-size one (filtered) a smooth stretch.
uniform sampler2D renderedTexture;
uniform sampler2D gaussianTexture;

layout(location = 0) out vec4 fragColor;

const float bloomStrength = 2.0;

void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy);
    vec3 picture = texelFetch(renderedTexture, texel, 0).rgb;
    vec2 place = gl_FragCoord.xy / vec2(textureSize(renderedTexture, 0));
    vec3 glow = clamp(texture(gaussianTexture, place).rgb * bloomStrength, 0.0, 1.0);
    // Alpha 1: the composite is drawn with alpha blending on.
    fragColor = vec4(1.0 - (1.0 - picture) * (1.0 - glow), 1.0);
}
