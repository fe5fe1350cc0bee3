#version 330 core
in vec2 UV;

uniform sampler2D myTextureSampler;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

void main() {
    vec4 glyph = texture(myTextureSampler, UV);
    // Transparent cell parts must not write depth, or the sky and the scene
    // drawn after the text would leave holes around every glyph.
    if (glyph.a < 0.02) discard;
    fragColor = glyph;
    glowColor = vec4(0.0);  // alpha 0: the glow image stays as it is
}
