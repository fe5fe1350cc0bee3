#version 330 core
in vec2 UV;
in vec4 particleColour;

uniform sampler2D sampler;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

void main() {
    vec4 c = texture(sampler, UV) * particleColour;
    // The colours carry at most a third of full alpha: lift it so the sparks read
    // against the bright wood, then let them feed the bloom a little.
    c.a = min(c.a * 2.0, 1.0);
    fragColor = c;
    glowColor = vec4(c.rgb * 0.8, c.a);
}
