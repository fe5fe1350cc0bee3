// The ring's gold, the lamp's glow and the particle sprite.
#include "tools/imagegen/Image.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Pictures.h"

#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Polished gold: bright and dark reflection bands around the tube with a fine
// brushed grain; repeats in both directions.
Image goldPicture() {
    constexpr int size = 256;
    const Noise noise(31u);
    Image image(size, size);
    const glm::vec3 deep(0.62f, 0.40f, 0.08f);
    const glm::vec3 gold(0.93f, 0.71f, 0.22f);
    const glm::vec3 shine(1.0f, 0.94f, 0.70f);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float wobble = 0.05f * noise.fbm(glm::vec3(u * 4.0f, v * 4.0f, 0.0f), 3, glm::ivec3(4, 4, 0));
            const float bands = 0.5f + 0.5f * std::cos(2.0f * kPi * (2.0f * v + wobble));
            const float brushed = noise.fbm(glm::vec3(u * 4.0f, v * 64.0f, 3.0f), 2, glm::ivec3(4, 64, 0));
            glm::vec3 c = glm::mix(deep, gold, smoothstep(0.0f, 0.6f, bands));
            c = glm::mix(c, shine, smoothstep(0.8f, 1.0f, bands) * 0.8f);
            c *= 1.0f + 0.12f * brushed;
            image.at(x, y) = glm::vec4(c, 1.0f);
        }
    }
    return image;
}

// The lamp marker's picture, laid out for its mesh: the metal cap takes the top
// fifth (v from the top row), the glass bulb the middle half, the base the
// bottom fifth. The bulb glows white-hot in the middle and warm towards its ends.
Image lampPicture() {
    constexpr int size = 256;
    Image image(size, size);
    const glm::vec3 hot(1.0f, 0.98f, 0.90f);
    const glm::vec3 warm(1.0f, 0.78f, 0.36f);
    const glm::vec3 brassDark(0.36f, 0.24f, 0.10f);
    const glm::vec3 brassLight(0.86f, 0.68f, 0.36f);
    for (int y = 0; y < size; ++y) {
        const float v = 1.0f - (y + 0.5f) / size;
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size;
            const float shine = 0.5f + 0.5f * std::cos(2.0f * kPi * (v * 12.0f));
            const glm::vec3 brass = glm::mix(brassDark, brassLight, shine * (0.7f + 0.3f * std::cos(2.0f * kPi * u)));
            const float centre = 1.0f - std::abs(v - 0.5f) / 0.25f;   // 1 mid-bulb, 0 at its ends
            const float ribs = 0.5f + 0.5f * std::cos(2.0f * kPi * 8.0f * u);
            const float glow = glm::clamp(centre * (0.9f + 0.1f * ribs), 0.0f, 1.0f);
            const glm::vec3 bulb = glm::mix(warm, hot, smoothstep(0.2f, 0.9f, glow));
            const float inBulb = smoothstep(0.19f, 0.23f, v) * (1.0f - smoothstep(0.77f, 0.81f, v));
            image.at(x, y) = glm::vec4(glm::mix(brass, bulb, inBulb), 1.0f);
        }
    }
    return image;
}

}  // namespace

bool makeRingAndLightPictures(const std::string& folder) {
    return goldPicture().saveJpeg(folder + "/ring.jpg", 92) && lampPicture().saveJpeg(folder + "/light.jpg", 92);
}

bool makeParticlePicture(const std::string& folder) {
    constexpr int size = 64;
    Image image(size, size);
    const glm::vec3 core(1.0f, 1.0f, 1.0f);
    const glm::vec3 rim(1.0f, 0.86f, 0.62f);
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - radius) / radius, dy = (y + 0.5f - radius) / radius;
            const float r2 = dx * dx + dy * dy;
            const float falloff = std::max(0.0f, 1.0f - r2);
            // Alpha reaches 0 before the border so the quad's edge never shows.
            const float alpha = falloff * falloff;
            image.at(x, y) = glm::vec4(glm::mix(rim, core, falloff * falloff), alpha);
        }
    }
    return image.savePng(folder + "/particle.png", true);
}

}  // namespace pelk::imagegen
