#version 330 core
// Normal-mapped, shadowed objects (track pieces). Lighting happens in world space.
in vec3 position;
in vec3 normal;
in vec2 uv;
in vec3 tangent;
in vec3 bitangent;

uniform mat4 M;
uniform mat4 V;
uniform mat4 P;
uniform mat4 depthBiasVP;

out vec2 UV;
out vec3 positionWorld;
out vec3 normalWorld;
out vec3 tangentWorld;
out vec3 bitangentWorld;
out vec3 cameraWorld;
out vec4 shadowCoord;

void main() {
    vec4 world = M * vec4(position, 1.0);
    gl_Position = P * V * world;
    positionWorld = world.xyz;
    // Pieces may be scaled unevenly by the editor: normals need the inverse transpose,
    // while the tangent directions follow the surface itself.
    normalWorld = transpose(inverse(mat3(M))) * normal;
    tangentWorld = mat3(M) * tangent;
    bitangentWorld = mat3(M) * bitangent;
    // V is rigid, so the eye is -R^T t.
    cameraWorld = -transpose(mat3(V)) * V[3].xyz;
    shadowCoord = depthBiasVP * world;
    UV = uv;
}
