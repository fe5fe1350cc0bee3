#version 330 core
// Full-window picture as it is (start, win and lose screens).
in vec2 UV;

uniform sampler2D renderedTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(renderedTexture, UV);
}
