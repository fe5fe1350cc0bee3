#version 330 core
// Sky cube around the camera; "view" carries no translation.
layout(location = 0) in vec3 position;

uniform mat4 view;
uniform mat4 projection;

out vec3 direction;

void main() {
    direction = position;
    gl_Position = projection * view * vec4(position, 1.0);
}
