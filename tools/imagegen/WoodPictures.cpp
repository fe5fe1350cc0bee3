// Planks of warm wood running along the texture's t axis, tiling every 512 texels.
#include "tools/imagegen/NormalMap.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Random.h"
#include "tools/imagegen/Pictures.h"

#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr int kTile = 512;
constexpr int kPlanks = 4;
constexpr float kPlankWidth = static_cast<float>(kTile) / kPlanks;
constexpr float kPi = 3.14159265358979f;

struct Plank {
    glm::vec3 tint;
    float ringCentre;   // across the plank, texels
    float ringScale;
    float wavePhase;
    int waveCount;      // whole waves per tile keep the tile repeating
    float jointY;       // where this plank's butt joint is
};

Plank plankFor(int index) {
    Random random(1000u + static_cast<std::uint32_t>(index));
    Plank plank;
    const float shade = random.range(0.86f, 1.08f);
    plank.tint = glm::vec3(shade * random.range(0.97f, 1.03f), shade, shade * random.range(0.92f, 1.04f));
    plank.ringCentre = random.range(-30.0f, kPlankWidth + 30.0f);
    plank.ringScale = random.range(0.09f, 0.13f);
    plank.wavePhase = random.range(0.0f, 2.0f * kPi);
    plank.waveCount = 1 + static_cast<int>(random.next() % 3u);
    plank.jointY = random.range(0.0f, static_cast<float>(kTile));
    return plank;
}

const Noise& woodNoise() {
    static const Noise noise(7u);
    return noise;
}

float wrapTile(float v) {
    v = std::fmod(v, static_cast<float>(kTile));
    return v < 0.0f ? v + kTile : v;
}

// Colour and height (1 on the plank faces, 0 in the grooves) at a texel position.
void woodSample(float x, float y, glm::vec3& colour, float& height) {
    x = wrapTile(x);
    y = wrapTile(y);
    const int index = static_cast<int>(x / kPlankWidth) % kPlanks;
    const Plank plank = plankFor(index);
    const float u = x - index * kPlankWidth;
    const Noise& noise = woodNoise();
    const glm::vec3 p(x / kTile, y / kTile, 0.37f * index);

    // Growth rings: contour lines of a distance from the log's heart, bent along the plank.
    const float warp = noise.fbm(glm::vec3(p.x * 8.0f, p.y * 4.0f, p.z), 4, glm::ivec3(8, 4, 0));
    const float wave = std::sin(2.0f * kPi * plank.waveCount * y / kTile + plank.wavePhase);
    const float ring = std::abs(u - plank.ringCentre) * plank.ringScale + 1.2f * wave + 2.2f * warp;
    const float band = ring - std::floor(ring);
    const float lateWood = std::pow(band, 4.0f);

    // Fine fibres: streaks long along the plank.
    const float fibre = noise.fbm(glm::vec3(p.x * 128.0f, p.y * 4.0f, p.z + 5.0f), 3, glm::ivec3(128, 4, 0));
    const float blotch = noise.fbm(glm::vec3(p.x * 4.0f, p.y * 4.0f, p.z + 9.0f), 3, glm::ivec3(4, 4, 0));

    const glm::vec3 light(0.86f, 0.62f, 0.38f);
    const glm::vec3 dark(0.52f, 0.30f, 0.15f);
    colour = glm::mix(light, dark, glm::clamp(0.15f + 0.6f * lateWood + 0.35f * fibre + 0.3f * blotch, 0.0f, 1.0f));
    colour *= plank.tint;

    // Grooves between planks and at the butt joints, with a rounded bevel.
    const float edge = std::min(u, kPlankWidth - u);
    float jointDistance = std::abs(y - plank.jointY);
    jointDistance = std::min(jointDistance, kTile - jointDistance);
    const float bevel = smoothstep(0.5f, 4.5f, std::min(edge, jointDistance));
    const glm::vec3 groove(0.20f, 0.11f, 0.05f);
    colour = glm::mix(groove, colour, 0.35f + 0.65f * bevel);
    height = bevel - 0.035f * lateWood + 0.01f * fibre;
}

struct WoodTile {
    Image colour{kTile, kTile};
    HeightField heights{kTile, kTile};
};

// Built once: the pictures and the screens' course both read it.
const WoodTile& woodTile() {
    static const WoodTile tile = [] {
        WoodTile t;
        for (int y = 0; y < kTile; ++y) {
            for (int x = 0; x < kTile; ++x) {
                glm::vec3 c;
                woodSample(x + 0.5f, y + 0.5f, c, t.heights.at(x, y));
                t.colour.at(x, y) = glm::vec4(c, 1.0f);
            }
        }
        return t;
    }();
    return tile;
}

}  // namespace

glm::vec3 woodColour(float x, float y) {
    // Bilinear between texel centres, wrapping round the tile.
    const Image& tile = woodTile().colour;
    const float fx = wrapTile(x - 0.5f), fy = wrapTile(y - 0.5f);
    const int x0 = static_cast<int>(fx) % kTile, y0 = static_cast<int>(fy) % kTile;
    const int x1 = (x0 + 1) % kTile, y1 = (y0 + 1) % kTile;
    const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    const glm::vec4 top = glm::mix(tile.at(x0, y1), tile.at(x1, y1), tx);
    const glm::vec4 bottom = glm::mix(tile.at(x0, y0), tile.at(x1, y0), tx);
    return glm::vec3(glm::mix(bottom, top, ty));
}

bool makeWoodPictures(const std::string& folder) {
    const WoodTile& tile = woodTile();
    const Image normals = normalMapFromHeight(tile.heights, 3.0f, true, true);
    return tile.colour.savePng(folder + "/wood.png", false) && normals.savePng(folder + "/wood-normal.png", false);
}

}  // namespace pelk::imagegen
