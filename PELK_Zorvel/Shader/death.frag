#version 330 core
// Only the depth matters; the framebuffer has no colour attachment.
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(gl_FragCoord.z);
}
