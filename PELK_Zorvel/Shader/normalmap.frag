#version 330 core
// Wood: Lambert + Phong from the lamp above the piece, a soft sun from the
// shadow light's direction, tangent-space normal map, soft sun shadows.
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
const float shininess = 24.0;
const float specularStrength = 0.25;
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

// The sun's shadow: 16 taps of a disc (a golden-angle spiral turned off the texel
// grid) of radius 1.8 shadow texels over the nearest-filtered compare texture, so
// an edge steps in sixteenths instead of whole texels. The receiver was moved
// off its surface along the normal in the vertex shader (shadowCoord), far
// enough that no tap of the disc lands behind the surface itself at any slope;
// only a hair of constant bias is left, so contact shadows stay. The four
// outermost taps go first: when they agree, the pixel is wholly lit or wholly
// shadowed and the other twelve are skipped.
const vec2 shadowDisc[16] = vec2[16](
    vec2(-0.0560, 0.8459), vec2(0.9077, 0.1405), vec2(0.2350, -0.9558), vec2(-0.7704, 0.0165),
    vec2(0.1648, 0.0639), vec2(-0.2853, 0.1112), vec2(0.1746, -0.3546), vec2(0.1311, 0.4490),
    vec2(-0.4535, -0.2750), vec2(0.5750, -0.1145), vec2(-0.3769, 0.5140), vec2(-0.0745, -0.6806),
    vec2(0.5479, 0.4807), vec2(0.5854, -0.5599), vec2(-0.5527, -0.6897), vec2(-0.7921, 0.5281));
const float shadowDiscTexels = 1.8;
const float shadowDepthBias = 0.0002;  // 2.4 cm of the light's 120 m depth range

float sunShadow(float sunFacing) {
    vec3 c = shadowCoord.xyz / shadowCoord.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    vec2 radius = shadowDiscTexels / vec2(textureSize(shadowMap, 0));
    float reference = c.z - shadowDepthBias;
    float lit = 0.0;
    for (int i = 0; i < 4; ++i) lit += texture(shadowMap, vec3(c.xy + shadowDisc[i] * radius, reference));
    // A loop, not a branch: a software rasteriser leaves a loop as soon as no
    // pixel of its block needs another turn, but runs both sides of an if.
    int taps = (lit > 0.0 && lit < 4.0) ? 16 : 4;
    for (int i = 4; i < taps; ++i) lit += texture(shadowMap, vec3(c.xy + shadowDisc[i] * radius, reference));
    lit /= float(taps);
    // Towards the terminator the sun adds next to nothing, and a shadow there
    // would only darken the lamp's light: fade it out with the sun's incidence.
    return mix(1.0, lit, smoothstep(0.0, 0.15, sunFacing));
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

    float shadow = sunShadow(dot(geometric, sunDirection));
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
    glowColor = vec4(0.0, 0.0, 0.0, 1.0);
}
