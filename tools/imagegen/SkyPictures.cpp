// The six sky-box faces. Every texel's colour is a function of its direction
// only, so the faces meet without seams. Directions follow GL's cube-map
// selection rule (major axis, then s, t in [-1, 1]); our loader uploads a
// picture's bottom scan line as the face's first row, which GL reads as t = 0,
// so scan line y is t = (y + 0.5) / size with y counted from the bottom.
#include "tools/imagegen/Image.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Pictures.h"

#include <cmath>
#include <vector>

namespace pelk::imagegen {

namespace {

constexpr int kFace = 512;
constexpr float kPi = 3.14159265358979f;

// High in the sky: the game's shadow light stands almost straight overhead.
const glm::vec3 kSun = glm::normalize(glm::vec3(0.3f, 0.9f, 0.35f));

// The direction of face f (order +X, -X, +Y, -Y, +Z, -Z) at sc, tc in [-1, 1].
glm::vec3 faceDirection(int face, float sc, float tc) {
    switch (face) {
        case 0: return glm::vec3(1.0f, -tc, -sc);
        case 1: return glm::vec3(-1.0f, -tc, sc);
        case 2: return glm::vec3(sc, 1.0f, tc);
        case 3: return glm::vec3(sc, -1.0f, -tc);
        case 4: return glm::vec3(sc, -tc, 1.0f);
        default: return glm::vec3(-sc, -tc, -1.0f);
    }
}

const Noise& skyNoise() {
    static const Noise noise(41u);
    return noise;
}

glm::vec3 skyAbove(const glm::vec3& d) {
    const Noise& noise = skyNoise();
    const float e = std::max(d.y, 0.0f);
    const glm::vec3 zenith(0.13f, 0.33f, 0.74f);
    const glm::vec3 horizon(0.74f, 0.85f, 0.95f);
    glm::vec3 sky = glm::mix(zenith, horizon, std::pow(1.0f - e, 4.0f));

    const float toSun = std::max(glm::dot(d, kSun), 0.0f);
    sky += glm::vec3(1.0f, 0.78f, 0.5f) * (0.32f * std::pow(toSun, 8.0f) + 0.5f * std::pow(toSun, 180.0f));

    // A cloud layer: noise on a plane above the viewer, thinning out towards the horizon.
    const float fade = smoothstep(0.0f, 0.22f, e);
    if (fade > 0.0f) {
        const glm::vec2 plane = glm::vec2(d.x, d.z) / (e + 0.15f);
        const glm::vec3 q(plane.x * 1.1f + 3.0f, plane.y * 1.1f - 7.0f, 0.5f);
        const float density = noise.fbm(q, 6) + 0.5f * noise.fbm(q * 0.35f + 11.0f, 2);
        const float cover = smoothstep(0.02f, 0.38f, density) * fade;
        if (cover > 0.0f) {
            const float lit = noise.fbm(q + glm::vec3(0.08f, 0.05f, 0.0f), 4) - density;
            const float shade = 0.5f + 0.5f * smoothstep(-0.2f, 0.3f, lit);
            glm::vec3 cloud = glm::mix(glm::vec3(0.70f, 0.74f, 0.84f), glm::vec3(1.0f, 0.99f, 0.97f), shade);
            cloud += glm::vec3(0.35f, 0.22f, 0.08f) * std::pow(toSun, 12.0f);
            sky = glm::mix(sky, cloud, cover * 0.92f);
        }
    }

    // The sun's disc, drawn over thin cloud.
    sky = glm::mix(sky, glm::vec3(1.0f, 0.98f, 0.92f), smoothstep(0.9990f, 0.9994f, glm::dot(d, kSun)));
    return sky;
}

std::uint32_t cellHash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Patchwork fields on the ground far below: irregular cells around jittered
// points, each its own crop, with darker hedges between them. `footprint` is
// the size of one texel on the ground; where fields shrink to a few texels they
// fade into a soft average so the distance does not shimmer.
glm::vec3 fieldColour(const glm::vec2& ground, float footprint) {
    const Noise& noise = skyNoise();
    constexpr float kCells = 12.0f;  // fields per ground unit
    const float broad = noise.fbm(glm::vec3(ground * 1.3f, 41.0f), 3);
    const glm::vec3 average = glm::vec3(0.33f, 0.47f, 0.22f) * (0.9f + 0.35f * broad);
    const float detail = smoothstep(1.0f, 4.0f, 1.0f / (footprint * kCells));
    if (detail <= 0.0f) return average;

    const glm::vec2 p = ground * kCells;
    const glm::vec2 base = glm::floor(p);
    float nearest = 1e9f, second = 1e9f;
    std::uint32_t owner = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int cx = static_cast<int>(base.x) + i, cy = static_cast<int>(base.y) + j;
            const std::uint32_t h = cellHash(cx, cy);
            const glm::vec2 site(cx + 0.15f + 0.7f * (h & 1023u) / 1023.0f, cy + 0.15f + 0.7f * ((h >> 10) & 1023u) / 1023.0f);
            const float d = glm::length(p - site);
            if (d < nearest) {
                second = nearest;
                nearest = d;
                owner = h;
            } else if (d < second) {
                second = d;
            }
        }
    }
    static const glm::vec3 crops[6] = {{0.27f, 0.44f, 0.19f}, {0.34f, 0.50f, 0.21f}, {0.47f, 0.53f, 0.26f},
                                       {0.22f, 0.38f, 0.17f}, {0.42f, 0.45f, 0.25f}, {0.30f, 0.47f, 0.24f}};
    glm::vec3 land = crops[(owner >> 20) % 6u] * (0.9f + 0.35f * broad);
    land *= 0.8f + 0.2f * smoothstep(0.0f, 0.08f, second - nearest);
    land *= 0.93f + 0.14f * noise.noise(glm::vec3(ground * 40.0f, 3.0f));
    return glm::mix(average, land, detail);
}

// Height (as the sine of the elevation) of the far (layer 0) and near (layer 1)
// hill outlines at an azimuth: a periodic table, interpolated, so the outline
// stays continuous all the way round.
float hillOutline(float azimuth, int layer) {
    constexpr int kSteps = 4096;
    static const std::vector<float> table = [] {
        const Noise& noise = skyNoise();
        std::vector<float> values(2 * kSteps);
        for (int i = 0; i < kSteps; ++i) {
            const float a = 2.0f * kPi * i / kSteps;
            const glm::vec2 around(std::cos(a), std::sin(a));
            values[i] = 0.03f + 0.16f * glm::clamp(0.45f + 1.1f * noise.fbm(glm::vec3(around * 2.2f, 1.3f), 5), 0.0f, 1.0f);
            values[kSteps + i] =
                0.015f + 0.08f * glm::clamp(0.4f + 1.1f * noise.fbm(glm::vec3(around * 3.7f, 8.1f), 5), 0.0f, 1.0f);
        }
        return values;
    }();
    float position = azimuth / (2.0f * kPi) * kSteps;
    position -= std::floor(position / kSteps) * kSteps;
    const int i0 = static_cast<int>(position) % kSteps, i1 = (i0 + 1) % kSteps;
    const float f = position - std::floor(position);
    const float* values = table.data() + layer * kSteps;
    return values[i0] + (values[i1] - values[i0]) * f;
}

glm::vec3 skyColour(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 haze(0.66f, 0.76f, 0.86f);
    const float edge = 0.0025f;
    glm::vec3 colour = d.y > -edge ? skyAbove(d) : haze;

    // Hills along the horizon, their outlines functions of the horizontal direction.
    const glm::vec3 nearColour(0.30f, 0.45f, 0.36f);
    if (d.y < 0.25f) {
        const float azimuth = std::atan2(d.z, d.x);
        const float farHills = hillOutline(azimuth, 0);
        const float nearHills = hillOutline(azimuth, 1);
        const float up = std::max(d.y, 0.0f);
        const glm::vec3 farColour = glm::mix(glm::vec3(0.42f, 0.53f, 0.66f), haze, 0.3f + 1.5f * up);
        colour = glm::mix(colour, farColour, 1.0f - smoothstep(farHills - edge, farHills + edge, d.y));
        const glm::vec3 hill = glm::mix(glm::vec3(0.22f, 0.40f, 0.26f), nearColour, 1.0f - up / 0.09f);
        colour = glm::mix(colour, hill, 1.0f - smoothstep(nearHills - edge, nearHills + edge, d.y));
    }
    if (d.y < edge) {
        const float below = std::max(-d.y, 0.0f);
        const float lift = below + 0.02f;
        // A texel spans about 2 / 512 of direction; on the ground that stretches by 1 / lift^2.
        const glm::vec3 land = fieldColour(glm::vec2(d.x, d.z) / lift, (2.0f / kFace) / (lift * lift));
        const glm::vec3 ground = glm::mix(land, nearColour, std::exp(-below * 4.5f));
        colour = glm::mix(ground, colour, smoothstep(-edge, edge, d.y));
    }
    return colour;
}

}  // namespace

bool makeSkyFaces(const std::string& folder) {
    static const char* const names[6] = {"right.png", "left.png", "top.png", "bottom.png", "front.png", "back.png"};
    for (int face = 0; face < 6; ++face) {
        Image image(kFace, kFace);
        for (int y = 0; y < kFace; ++y) {
            const float tc = 2.0f * (y + 0.5f) / kFace - 1.0f;
            for (int x = 0; x < kFace; ++x) {
                const float sc = 2.0f * (x + 0.5f) / kFace - 1.0f;
                image.at(x, y) = glm::vec4(skyColour(faceDirection(face, sc, tc)), 1.0f);
            }
        }
        if (!image.savePng(folder + "/" + names[face], false)) return false;
    }
    return true;
}

}  // namespace pelk::imagegen
