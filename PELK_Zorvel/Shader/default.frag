#version 330 core
// Polished metal under the sun for the rings; very bright texels (the lamp's
// core) are self-lit. Both feed the glow image.
in vec2 UV;
in vec3 positionWorld;
in vec3 normalWorld;
in vec3 cameraWorld;

uniform sampler2D color_texture;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;

// The shadow light's direction, so rings and lamps agree with the shadows.
const vec3 sunDirection = vec3(0.0083, 0.99993, 0.0083);

void main() {
    vec3 albedo = texture(color_texture, UV).rgb;
    vec3 n = normalize(normalWorld);
    vec3 toEye = normalize(cameraWorld - positionWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // thin meshes: light the side we see

    float diffuse = max(dot(n, sunDirection), 0.0);
    vec3 halfway = normalize(sunDirection + toEye);
    float specular = pow(max(dot(n, halfway), 0.0), 48.0);
    // A cheap sky reflection: metal brightens towards grazing angles.
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);

    vec3 lit = albedo * (0.35 + 0.75 * diffuse) + albedo * rim * 0.6 + vec3(1.0, 0.92, 0.7) * specular;

    float luminance = dot(albedo, vec3(0.2126, 0.7152, 0.0722));
    float emissive = smoothstep(0.82, 0.97, luminance);
    fragColor = vec4(mix(lit, albedo * 1.1, emissive), 1.0);
    // Most of the metal's own colour goes to the glow, so the blur spreads a
    // halo around every ring several pixels wide; the lamp's core gives all of it.
    glowColor = vec4(albedo * (0.75 + 0.5 * emissive) + vec3(1.0, 0.9, 0.6) * specular * 0.6, 1.0);
}
