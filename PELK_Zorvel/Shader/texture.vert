#version 330 core
// Full-window quad already in clip coordinates; (-1,-1) samples (0,0), (1,1) samples (1,1).
layout(location = 0) in vec3 position;

out vec2 UV;

void main() {
    gl_Position = vec4(position, 1.0);
    UV = (position.xy + vec2(1.0)) * 0.5;
}
