// The little head's face. The head mesh projects every point through the
// head's centre: u = 0.5 faces the front (the picture's centre column), u
// grows towards the face's right as seen from the front, the seam is at the
// back, and the crown is the picture's top row (v counts down from the top,
// the mesh reader negates it). The eye bulges sit at u = 0.5 -/+ 0.063,
// 0.428 of the way down; the ears are at the back near the crown.
#include "tools/imagegen/NormalMap.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Pictures.h"

#include <algorithm>
#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 512;
constexpr float kPi = 3.14159265358979f;
constexpr float kEyeU = 0.063f;
constexpr float kEyeV = 0.428f;

// Distance in texels between two picture positions given in (u, v).
float texelDistance(float du, float dv) { return std::sqrt(du * kWidth * du * kWidth + dv * kHeight * dv * kHeight); }

// Coverage of an ellipse (radii in texels), anti-aliased over one texel.
float ellipse(float du, float dv, float radiusX, float radiusY) {
    const float x = du * kWidth / radiusX, y = dv * kHeight / radiusY;
    const float r = std::sqrt(x * x + y * y);
    return 1.0f - smoothstep(1.0f - 1.0f / std::min(radiusX, radiusY), 1.0f, r);
}

struct FaceSample {
    glm::vec3 colour;
    float height;
};

const Noise& headNoise() {
    static const Noise noise(51u);
    return noise;
}

FaceSample faceAt(float u, float v) {
    const Noise& noise = headNoise();
    const glm::vec3 skin(1.0f, 0.80f, 0.64f);
    const glm::vec3 blush(0.98f, 0.55f, 0.52f);
    const glm::vec3 hairDark(0.30f, 0.15f, 0.07f);
    const glm::vec3 hairLight(0.62f, 0.33f, 0.13f);
    FaceSample s{skin, 0.0f};

    // Soft shading variation of the skin.
    const float angle = 2.0f * kPi * u;
    s.colour *= 0.96f + 0.05f * noise.fbm(glm::vec3(std::cos(angle) * 3.0f, std::sin(angle) * 3.0f, v * 6.0f), 3);

    // Cheeks.
    for (float side : {-1.0f, 1.0f}) {
        const float d = texelDistance(u - (0.5f + side * 0.105f), v - 0.52f);
        s.colour = glm::mix(s.colour, blush, 0.55f * (1.0f - smoothstep(4.0f, 26.0f, d)));
    }

    // Nose: a small darker dot between and below the eyes.
    s.colour = glm::mix(s.colour, blush * 0.9f, ellipse(u - 0.5f, v - 0.49f, 7.0f, 5.0f) * 0.6f);
    s.height += 0.6f * ellipse(u - 0.5f, v - 0.49f, 7.0f, 5.0f);

    // Smile: corners higher than the middle.
    {
        const float du = u - 0.5f;
        const float curve = 0.59f - 4.5f * du * du;
        const float distance = std::abs(v - curve) * kHeight;
        const float along = 1.0f - smoothstep(0.048f, 0.056f, std::abs(du));
        const float line = (1.0f - smoothstep(2.0f, 3.5f, distance)) * along;
        s.colour = glm::mix(s.colour, glm::vec3(0.55f, 0.13f, 0.14f), line);
        s.height -= line;
    }

    // Eyebrows: short arcs above the eyes.
    for (float side : {-1.0f, 1.0f}) {
        const float du = u - (0.5f + side * kEyeU);
        const float curve = kEyeV - 0.085f + 6.0f * du * du;
        const float distance = std::abs(v - curve) * kHeight;
        const float line = (1.0f - smoothstep(2.0f, 3.5f, distance)) * (1.0f - smoothstep(0.020f, 0.027f, std::abs(du)));
        s.colour = glm::mix(s.colour, hairDark, line);
        s.height += 0.8f * line;
    }

    // Eyes: white, a big friendly iris, pupil and a catch light.
    for (float side : {-1.0f, 1.0f}) {
        const float du = u - (0.5f + side * kEyeU), dv = v - kEyeV;
        const float white = ellipse(du, dv, 25.0f, 24.0f);
        const float rim = ellipse(du, dv, 28.0f, 27.0f);
        s.colour = glm::mix(s.colour, glm::vec3(0.25f, 0.12f, 0.08f), rim);
        s.colour = glm::mix(s.colour, glm::vec3(0.98f, 0.98f, 0.97f), white);
        const float iris = ellipse(du + side * 0.003f, dv - 0.008f, 15.0f, 16.0f) * white;
        const float irisShade = 0.6f + 0.4f * std::clamp(texelDistance(du, dv - 0.02f) / 18.0f, 0.0f, 1.0f);
        s.colour = glm::mix(s.colour, glm::vec3(0.16f, 0.42f, 0.78f) * irisShade, iris);
        const float pupil = ellipse(du + side * 0.003f, dv - 0.008f, 8.0f, 9.0f) * white;
        s.colour = glm::mix(s.colour, glm::vec3(0.03f, 0.03f, 0.05f), pupil);
        const float shine = ellipse(du + side * 0.003f + 0.005f, dv + 0.003f, 4.0f, 4.0f) * white;
        s.colour = glm::mix(s.colour, glm::vec3(1.0f), shine);
    }

    // Hair: a cap over the crown, lower at the back, with a wavy fringe.
    const float fromFront = std::abs(u - 0.5f);  // 0 at the face, 0.5 at the back seam
    const float fringe = 0.012f * std::sin(2.0f * kPi * u * 22.0f);
    const float hairline = 0.235f + fringe + 0.28f * smoothstep(0.12f, 0.32f, fromFront);
    const float hair = 1.0f - smoothstep(hairline - 0.006f, hairline + 0.006f, v);
    if (hair > 0.0f) {
        // Strands run from the crown down: noise stretched along v, periodic around the head.
        const float strands = noise.fbm(glm::vec3(std::cos(angle) * 16.0f, std::sin(angle) * 16.0f, v * 3.0f), 3);
        const glm::vec3 hairColour = glm::mix(hairDark, hairLight, smoothstep(-0.35f, 0.35f, strands) * (0.6f + 0.4f * v / 0.5f));
        s.colour = glm::mix(s.colour, hairColour, hair);
        s.height = glm::mix(s.height, 1.0f + 0.6f * strands, hair);
    }
    return s;
}

}  // namespace

glm::vec3 headColour(float u, float v) {
    return faceAt(u, v).colour;
}

bool makeHeadPictures(const std::string& folder) {
    Image colour(kWidth, kHeight);
    HeightField heights(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Our rows run bottom up; v runs down from the top row.
        const float v = 1.0f - (y + 0.5f) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            const FaceSample s = faceAt((x + 0.5f) / kWidth, v);
            colour.at(x, y) = glm::vec4(s.colour, 1.0f);
            heights.at(x, y) = s.height;
        }
    }
    const Image normals = normalMapFromHeight(heights, 0.8f, true, false);
    return colour.saveJpeg(folder + "/murbleTex2.jpg", 92) && normals.saveJpeg(folder + "/murbleTex2-normal.jpg", 92);
}

}  // namespace pelk::imagegen
