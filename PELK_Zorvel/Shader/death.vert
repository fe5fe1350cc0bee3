#version 330 core
// Depth pass of the shadow map: caster positions seen from the light.
layout(location = 0) in vec3 position;

uniform mat4 depthMVP;

void main() {
    gl_Position = depthMVP * vec4(position, 1.0);
}
