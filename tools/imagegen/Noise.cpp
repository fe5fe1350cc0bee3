/*
 * Produces repeatable gradient noise from a table of the bytes 0 to 255, shuffled once from the
 * seed and only read afterwards. noise() hashes the eight corners of the lattice cell around a
 * point to gradients and blends their contributions; fbm() layers several such calls at rising
 * frequency. The smoothstep() at the end stands apart from the class and serves as a general soft
 * threshold.
 */
#include "tools/imagegen/Noise.h"

#include "tools/imagegen/Random.h"

#include <algorithm>
#include <cmath>

namespace pelk::imagegen {

Noise::Noise(std::uint32_t seed) {
    for (int i = 0; i < 256; ++i) perm_[i] = static_cast<std::uint8_t>(i);
    Random random(seed);
    // A Fisher-Yates shuffle from the top down; i + 1 lets an entry stay where it is.
    for (int i = 255; i > 0; --i) std::swap(perm_[i], perm_[random.next() % static_cast<std::uint32_t>(i + 1)]);
}

int Noise::hash(int x, int y, int z) const {
    // Masking with 255 keeps negative coordinates in range (-1 becomes 255), so even without a
    // period the lattice repeats after 256 cells.
    return perm_[(perm_[(perm_[x & 255] + y) & 255] + z) & 255];
}

namespace {

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without a crease.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The twelve cube-edge directions of classic Perlin noise, four repeated to make sixteen.
constexpr float kGradients[16][3] = {{1, 1, 0},  {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1},  {-1, 0, 1},
                                     {1, 0, -1}, {-1, 0, -1}, {0, 1, 1},  {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                                     {1, 1, 0},  {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};

float gradientDot(int h, float x, float y, float z) {
    const float* g = kGradients[h & 15];
    return g[0] * x + g[1] * y + g[2] * z;
}

int wrap(int i, int period) {
    if (period <= 0) return i;
    // The C++ remainder keeps the sign of i: with period 8, -1 gives -1 and is lifted to 7.
    const int r = i % period;
    return r < 0 ? r + period : r;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float Noise::noise(const glm::vec3& p, const glm::ivec3& period) const {
    const glm::vec3 cell = glm::floor(p);
    const glm::vec3 f = p - cell;
    const int x0 = static_cast<int>(cell.x), y0 = static_cast<int>(cell.y), z0 = static_cast<int>(cell.z);
    // Both corners are wrapped separately. With period 8, cell 7 has corners 7 and 0, so it meets
    // the start of the next repeat.
    const int xa = wrap(x0, period.x), xb = wrap(x0 + 1, period.x);
    const int ya = wrap(y0, period.y), yb = wrap(y0 + 1, period.y);
    const int za = wrap(z0, period.z), zb = wrap(z0 + 1, period.z);
    const float u = fade(f.x), v = fade(f.y), w = fade(f.z);

    const float n000 = gradientDot(hash(xa, ya, za), f.x, f.y, f.z);
    const float n100 = gradientDot(hash(xb, ya, za), f.x - 1, f.y, f.z);
    const float n010 = gradientDot(hash(xa, yb, za), f.x, f.y - 1, f.z);
    const float n110 = gradientDot(hash(xb, yb, za), f.x - 1, f.y - 1, f.z);
    const float n001 = gradientDot(hash(xa, ya, zb), f.x, f.y, f.z - 1);
    const float n101 = gradientDot(hash(xb, ya, zb), f.x - 1, f.y, f.z - 1);
    const float n011 = gradientDot(hash(xa, yb, zb), f.x, f.y - 1, f.z - 1);
    const float n111 = gradientDot(hash(xb, yb, zb), f.x - 1, f.y - 1, f.z - 1);

    return lerp(lerp(lerp(n000, n100, u), lerp(n010, n110, u), v),
                lerp(lerp(n001, n101, u), lerp(n011, n111, u), v), w);
}

float Noise::fbm(const glm::vec3& p, int octaves, const glm::ivec3& period) const {
    float sum = 0.0f, amplitude = 0.5f, frequency = 1.0f;
    glm::ivec3 octavePeriod = period;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(p * frequency, octavePeriod);
        frequency *= 2.0f;
        amplitude *= 0.5f;
        // The period must double with the frequency to keep the repeat length in p: period 4
        // becomes 8 cells at p * 2, still 4 units of p. Zero stays zero.
        octavePeriod *= 2;
    }
    return sum;
}

float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, since their distance is the divisor. Beyond them the result stays at
    // 0 or 1.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace pelk::imagegen
