#version 330 core
// Flat-coloured geometry; kept for debugging.
layout(location = 0) in vec3 position;

uniform mat4 MVP;

void main() {
    gl_Position = MVP * vec4(position, 1.0);
}
