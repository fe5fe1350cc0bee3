#version 330 core
in vec2 UV;
in vec4 particleColour;

uniform sampler2D sampler;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

void main() {
    vec4 c = texture(sampler, UV) * particleColour;
    fragColor = c;
    // Sparks: their own colour feeds the bloom, weighted by the same alpha.
    glowColor = vec4(c.rgb * 1.5, c.a);
}
