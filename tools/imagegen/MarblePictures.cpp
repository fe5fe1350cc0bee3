// The marble: deep glassy blue with white veins and an amber ribbon, painted
// from the 3D point of the sphere so the equirectangular picture has no seam
// and no pinching at the poles.
#include "tools/imagegen/NormalMap.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Pictures.h"

#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
constexpr float kPi = 3.14159265358979f;

const Noise& marbleNoise() {
    static const Noise noise(21u);
    return noise;
}

struct MarbleLayers {
    float vein;     // thin white lines
    float ribbon;   // the amber ribbon
    float depth;    // slow variation of the glass
};

MarbleLayers marbleLayers(const glm::vec3& p) {
    // A cat's-eye marble: three vanes spiralling from pole to pole, wavy from
    // a little noise, each edged with a white seam.
    const Noise& noise = marbleNoise();
    const float azimuth = std::atan2(p.z, p.x);
    const float wobble = 1.3f * noise.fbm(p * 1.6f, 3);
    const float vaneField = 0.5f + 0.5f * std::sin(3.0f * (azimuth + 1.7f * p.y) + wobble);
    MarbleLayers layers;
    layers.ribbon = smoothstep(0.80f, 0.90f, vaneField);
    layers.vein = smoothstep(0.70f, 0.76f, vaneField) * (1.0f - smoothstep(0.78f, 0.84f, vaneField));
    layers.depth = 0.5f + 0.6f * noise.fbm(p * 2.2f + 17.0f, 4);
    return layers;
}

glm::vec3 colourOf(const MarbleLayers& layers) {
    const glm::vec3 deep(0.02f, 0.13f, 0.32f);
    const glm::vec3 glass(0.10f, 0.45f, 0.72f);
    const glm::vec3 amber(0.98f, 0.58f, 0.16f);
    const glm::vec3 white(0.96f, 0.97f, 1.0f);
    glm::vec3 c = glm::mix(deep, glass, glm::clamp(layers.depth, 0.0f, 1.0f));
    c = glm::mix(c, white, layers.vein * 0.85f);
    c = glm::mix(c, amber * (0.85f + 0.3f * layers.depth), layers.ribbon);
    return c;
}

glm::vec3 spherePoint(int x, int y) {
    const float longitude = (x + 0.5f) / kWidth * 2.0f * kPi;
    const float latitude = ((y + 0.5f) / kHeight - 0.5f) * kPi;
    return glm::vec3(std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                     std::cos(latitude) * std::sin(longitude));
}

}  // namespace

glm::vec3 marbleColour(const glm::vec3& unitPoint) { return colourOf(marbleLayers(unitPoint)); }

bool makeMarblePictures(const std::string& folder) {
    Image colour(kWidth, kHeight);
    HeightField heights(kWidth, kHeight);
    std::vector<float> xScale(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const float latitude = ((y + 0.5f) / kHeight - 0.5f) * kPi;
        // Texels of a row span less surface towards the poles: steepen their slopes.
        xScale[y] = 1.0f / std::max(std::cos(latitude), 0.1f);
        for (int x = 0; x < kWidth; ++x) {
            const MarbleLayers layers = marbleLayers(spherePoint(x, y));
            colour.at(x, y) = glm::vec4(colourOf(layers), 1.0f);
            heights.at(x, y) = 0.6f * layers.ribbon + 0.4f * layers.vein;
        }
    }
    const Image normals = normalMapFromHeight(heights, 1.2f, true, false, &xScale);
    return colour.saveJpeg(folder + "/murbleTex.jpg", 92) && normals.saveJpeg(folder + "/murbleTex-normal.jpg", 92);
}

}  // namespace pelk::imagegen
