#version 330 core
// Textured objects without normal maps: rings and the lamp markers.
in vec3 position;
in vec3 normal;
in vec2 uv;

uniform mat4 model;
uniform mat4 view_proj;

out vec2 UV;
out vec3 positionWorld;
out vec3 normalWorld;
out vec3 cameraWorld;

void main() {
    vec4 world = model * vec4(position, 1.0);
    gl_Position = view_proj * world;
    positionWorld = world.xyz;
    normalWorld = transpose(inverse(mat3(model))) * normal;
    // The eye is the point that view_proj sends to infinity along the view axis.
    vec4 eye = inverse(view_proj) * vec4(0.0, 0.0, 1.0, 0.0);
    cameraWorld = abs(eye.w) > 1e-8 ? eye.xyz / eye.w : vec3(0.0, 1000.0, 0.0);
    UV = uv;
}
