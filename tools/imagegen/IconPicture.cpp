// The desktop icon: the game's marble inside a tilted golden ring, on a clear
// background so it sits on any panel or menu. Drawn on a 256-pixel plan and painted
// afresh at each size the menus ask for (each pixel samples the plan at its centre,
// edges a pixel soft at that size), so the small ones stay sharp.
#include "tools/imagegen/Image.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Pictures.h"

#include <algorithm>
#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr int kPlan = 256;  // the size the measures below are given in
constexpr float kPi = 3.14159265358979f;

const glm::vec2 kCentre(128.0f, 130.0f);
constexpr float kMarbleRadius = 76.0f;
constexpr float kRingRadius = 110.0f;  // half the long axis, to the tube's middle
constexpr float kRingSquash = 0.34f;   // short axis over long axis: the ring seen from a little above
constexpr float kRingTilt = -0.38f;    // radians, so the picture leans like a marble rolling through
constexpr float kTube = 9.5f;

// One half of the ring: the far half passes behind the marble, the near half in front.
// k: plan pixels per picture pixel.
void paintRingHalf(Image& image, bool nearHalf, float k) {
    const float c = std::cos(kRingTilt), s = std::sin(kRingTilt);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.6f));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const glm::vec2 p((x + 0.5f) * k - kCentre.x, (y + 0.5f) * k - kCentre.y);
            // Into the ring's own frame: u along the long axis, v down towards the viewer.
            const float u = c * p.x + s * p.y, v = -s * p.x + c * p.y;
            if ((v >= 0.0f) != nearHalf) continue;
            const float q = glm::length(glm::vec2(u, v / kRingSquash));
            // The ellipse's distance field is stretched across its short axis; undo most of it.
            const float stretch = 1.0f + (1.0f / kRingSquash - 1.0f) * std::abs(v / kRingSquash) / std::max(q, 1.0f);
            const float distance = (q - kRingRadius) / stretch;
            const float cover = 1.0f - smoothstep(kTube - 0.8f * k, kTube + 0.8f * k, std::abs(distance));
            if (cover <= 0.0f) continue;
            // The tube's normal: across it in the picture plane, bulging out towards the viewer.
            const float across = std::clamp(distance / kTube, -1.0f, 1.0f);
            const glm::vec2 outward = glm::normalize(glm::vec2(p.x, p.y) + glm::vec2(1e-4f));
            const glm::vec3 n(outward.x * across, -outward.y * across, std::sqrt(std::max(0.0f, 1.0f - across * across)));
            const float diffuse = std::max(glm::dot(n, light), 0.0f);
            const float specular = std::pow(std::max(glm::reflect(-light, n).z, 0.0f), 24.0f);
            glm::vec3 colour = glm::mix(glm::vec3(0.50f, 0.30f, 0.05f), glm::vec3(1.0f, 0.80f, 0.30f), diffuse);
            colour += glm::vec3(1.0f, 0.95f, 0.75f) * specular * 0.8f;
            // The far half lies in the marble's shade, deeper the further back.
            if (!nearHalf) colour *= 1.0f - 0.2f * smoothstep(0.0f, 24.0f, -v);
            image.blendTop(x, y, colour, cover);
        }
    }
}

// A lit, glossy marble painted from the point of its sphere each pixel shows.
void paintMarble(Image& image, float k) {
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.7f, 0.6f));
    const glm::vec3 sky(0.55f, 0.75f, 0.95f);
    // Turned so a vane of the amber ribbon crosses the front.
    const float yaw = 0.6f, pitch = 0.35f;
    const glm::mat3 aroundY(std::cos(yaw), 0.0f, -std::sin(yaw), 0.0f, 1.0f, 0.0f, std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::mat3 aroundX(1.0f, 0.0f, 0.0f, 0.0f, std::cos(pitch), std::sin(pitch), 0.0f, -std::sin(pitch),
                            std::cos(pitch));
    const glm::mat3 orientation = aroundY * aroundX;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const glm::vec2 p = (glm::vec2(x + 0.5f, y + 0.5f) * k - kCentre) / kMarbleRadius;
            const float r = glm::length(p);
            const float cover = 1.0f - smoothstep(1.0f - k / kMarbleRadius, 1.0f + k / kMarbleRadius, r);
            if (cover <= 0.0f) continue;
            const glm::vec3 n(p.x, -p.y, std::sqrt(std::max(0.0f, 1.0f - std::min(r * r, 1.0f))));
            const glm::vec3 base = marbleColour(glm::normalize(orientation * n));
            const float diffuse = std::max(glm::dot(n, light), 0.0f);
            const float specular = std::pow(std::max(glm::reflect(-light, n).z, 0.0f), 40.0f);
            const float fresnel = std::pow(1.0f - n.z, 3.0f);
            glm::vec3 colour = base * (0.38f + 0.72f * diffuse);
            colour = glm::mix(colour, sky, fresnel * 0.45f);
            colour += glm::vec3(specular);
            image.blendTop(x, y, colour, cover);
        }
    }
}

}  // namespace

bool makeIcon(const std::string& path, int size) {
    if (size < 16 || size > 1024) return false;
    const float k = static_cast<float>(kPlan) / static_cast<float>(size);
    Image image(size, size, glm::vec4(0.0f));
    paintRingHalf(image, false, k);
    paintMarble(image, k);
    paintRingHalf(image, true, k);
    return image.savePng(path, true);
}

}  // namespace pelk::imagegen
