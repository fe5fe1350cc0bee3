#version 330 core
// Sky cube around the camera; "view" carries no translation. Placed on the far
// plane (depth 1), so it is drawn after the scene and only where nothing
// nearer is: the pixels the scene covers are never shaded twice.
layout(location = 0) in vec3 position;

uniform mat4 view;
uniform mat4 projection;

out vec3 direction;

void main() {
    direction = position;
    gl_Position = (projection * view * vec4(position, 1.0)).xyww;
}
