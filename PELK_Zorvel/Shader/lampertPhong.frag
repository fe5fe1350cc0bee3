#version 330 core
// Marble: Lambert + Phong from the lamp above it, a soft sun from the
// shadow light's direction, tangent-space normal map, 3x3 PCF shadows.
in vec2 UV;
in vec3 positionWorld;
in vec3 normalWorld;
in vec3 tangentWorld;
in vec3 bitangentWorld;
in vec3 cameraWorld;
in vec4 shadowCoord;

uniform vec3 lightPosWorld;
uniform sampler2D DiffuseTextureSampler;
uniform sampler2D NormalTextureSampler;
uniform sampler2DShadow shadowMap;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

const vec3 sunDirection = vec3(0.0083, 0.99993, 0.0083);  // towards the shadow light
const vec3 lampColour = vec3(1.0, 0.9, 0.72);
const vec3 sunColour = vec3(0.85, 0.9, 1.0);
const vec3 ambientColour = vec3(0.28, 0.3, 0.36);
const float shininess = 64.0;
const float specularStrength = 0.9;
const float normalStrength = 1.0;

// Per-pixel frame: the stored tangent is forced right-handed by the mesh
// toolkit, so a mirrored uv layout (the reader flips v) needs its sign back.
// The sign comes from the uv and position derivatives of this very triangle.
vec3 shadingNormal(vec3 n) {
    vec3 dpx = dFdx(positionWorld);
    vec3 dpy = dFdy(positionWorld);
    vec2 dux = dFdx(UV);
    vec2 duy = dFdy(UV);
    float uvArea = dux.x * duy.y - dux.y * duy.x;
    float mirrored = (uvArea * dot(cross(dpx, dpy), n) < 0.0) ? -1.0 : 1.0;

    vec3 b = bitangentWorld - n * dot(n, bitangentWorld);
    vec3 t = tangentWorld - n * dot(n, tangentWorld);
    if (dot(b, b) < 1e-12 || dot(t, t) < 1e-12) return n;
    b = normalize(b);
    t = normalize(t - b * dot(b, t)) * mirrored;

    vec3 m = texture(NormalTextureSampler, UV).rgb * 2.0 - 1.0;
    m.xy *= normalStrength;
    return normalize(mat3(t, b, n) * m);
}

float sunShadow(vec3 n) {
    vec3 c = shadowCoord.xyz / shadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float cosTheta = clamp(dot(n, sunDirection), 0.05, 1.0);
    float slope = sqrt(1.0 - cosTheta * cosTheta) / cosTheta;
    float bias = clamp(0.0003 + 0.0006 * slope, 0.0003, 0.004);
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(shadowMap, vec3(c.xy + vec2(x, y) * texel, c.z - bias));
    return lit / 9.0;
}

void main() {
    vec3 albedo = texture(DiffuseTextureSampler, UV).rgb;
    vec3 geometric = normalize(normalWorld);
    vec3 toEye = normalize(cameraWorld - positionWorld);
    vec3 n = shadingNormal(geometric);

    vec3 toLamp = lightPosWorld - positionWorld;
    float lampDistance = length(toLamp);
    toLamp /= max(lampDistance, 1e-4);
    float attenuation = 1.0 / (1.0 + 0.012 * lampDistance * lampDistance);

    float shadow = sunShadow(geometric);
    float lampDiffuse = max(dot(n, toLamp), 0.0) * attenuation;
    float sunDiffuse = max(dot(n, sunDirection), 0.0);
    vec3 reflected = reflect(-toLamp, n);
    float lampSpecular = pow(max(dot(reflected, toEye), 0.0), shininess) * attenuation;
    if (dot(geometric, toLamp) <= 0.0) lampSpecular = 0.0;

    vec3 light = ambientColour
               + sunColour * 0.55 * sunDiffuse * shadow
               + lampColour * 0.9 * lampDiffuse * mix(0.35, 1.0, shadow);
    vec3 colour = albedo * light + lampColour * specularStrength * lampSpecular * mix(0.2, 1.0, shadow);
    fragColor = vec4(colour, 1.0);
    // Only the sharpest highlight of the polished marble blooms.
    glowColor = vec4(lampColour * max(lampSpecular * shadow - 0.5, 0.0), 1.0);
}
