#version 330 core
// Camera-facing sprite: corner offset along the camera's right and up axes.
layout(location = 0) in vec3 corner;
layout(location = 1) in vec4 centreAndSize;
layout(location = 2) in vec4 colour;

uniform vec3 camRightWorld;
uniform vec3 camUpWorld;
uniform mat4 VP;

out vec2 UV;
out vec4 particleColour;

void main() {
    vec3 centre = centreAndSize.xyz;
    float size = centreAndSize.w;
    vec3 world = centre + camRightWorld * corner.x * size + camUpWorld * corner.y * size;
    gl_Position = VP * vec4(world, 1.0);
    UV = corner.xy + vec2(0.5);
    particleColour = colour;
}
