#pragma once
// Seeded gradient noise. Every picture draws from its own seed so a change to
// one picture never shifts another; nothing depends on the clock.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace pelk::imagegen {

class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Gradient noise in about [-1, 1]. With a period (in lattice cells, 1..256;
    // 0 means none) on an axis the noise repeats along that axis.
    float noise(const glm::vec3& p, const glm::ivec3& period = glm::ivec3(0)) const;
    // Sum of octaves, each twice the frequency (and period) and half the amplitude.
    float fbm(const glm::vec3& p, int octaves, const glm::ivec3& period = glm::ivec3(0)) const;

private:
    int hash(int x, int y, int z) const;
    std::array<std::uint8_t, 256> perm_{};
};

float smoothstep(float edge0, float edge1, float x);

}  // namespace pelk::imagegen
