#version 330 core
in vec3 direction;

// Never set by the game: stays on unit 0, where the cube map is bound.
uniform samplerCube skyTexture;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

void main() {
    fragColor = vec4(texture(skyTexture, direction).rgb, 1.0);
    glowColor = vec4(0.0);
}
