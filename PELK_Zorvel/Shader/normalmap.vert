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

// The shadow map's texel is 100 m / 2048 wide. A receiver looked up at its own
// surface finds that surface in the map a little nearer the light wherever a
// filter tap (up to 1.8 texels away, plus half a texel of rasterisation) lands
// uphill of it: acne on every steep face. Looking up a point lifted off the
// surface along its normal by that reach times the sine of the sun's incidence
// keeps every tap in front of the surface, whatever the slope.
const vec3 sunDirection = vec3(0.0083, 0.99993, 0.0083);  // towards the shadow light
const float shadowTexelWorld = 100.0 / 2048.0;
const float shadowReach = (1.8 + 0.75) * shadowTexelWorld;

vec3 shadowReceiverOffset(vec3 n) {
    float cosTheta = clamp(dot(n, sunDirection), -1.0, 1.0);
    float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    return n * (shadowReach * sinTheta + 0.25 * shadowTexelWorld);
}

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
    shadowCoord = depthBiasVP * vec4(world.xyz + shadowReceiverOffset(normalize(normalWorld)), 1.0);
    UV = uv;
}
