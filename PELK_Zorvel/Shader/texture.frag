#version 330 core
// Composite of the race frame: the sharp picture plus the blurred glow.
// Screen-blended so bright glow saturates softly instead of clipping hard.
in vec2 UV;

uniform sampler2D renderedTexture;
uniform sampler2D gaussianTexture;

layout(location = 0) out vec4 fragColor;

const float bloomStrength = 2.0;

void main() {
    vec3 picture = texture(renderedTexture, UV).rgb;
    vec3 glow = clamp(texture(gaussianTexture, UV).rgb * bloomStrength, 0.0, 1.0);
    // Alpha 1: the composite is drawn with alpha blending on.
    fragColor = vec4(1.0 - (1.0 - picture) * (1.0 - glow), 1.0);
}
