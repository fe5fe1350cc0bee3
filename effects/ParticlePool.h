#pragma once
// The particle trail's simulation, free of GL so it can be tested and measured alone.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 speed{0.0f};
    unsigned char colour[4] = {0, 0, 0, 0};
    float size = 0.0f;
    float life = -1.0f;            // live while > 0
    float cameraDistance = -1.0f;  // squared; -1 when not live
};

class ParticlePool {
public:
    static constexpr int maxParticles = 20000;

    ParticlePool();

    // Emits at most one particle per frame (one per 10 ms of accumulated frame
    // time), ages and moves the live ones, packs them and sorts far to near.
    void simulate(float dt, const glm::vec3& emitterPosition, const glm::vec3& cameraPosition);
    int findFreeParticle();

    std::vector<Particle> particles;            // maxParticles entries
    std::vector<float> positionSizeData;        // 4 floats per packed particle
    std::vector<unsigned char> colourData;      // 4 bytes per packed particle
    int particleCount = 0;
    int lastUsedParticle = 0;

private:
    int nextRandom();
    std::uint32_t randomState = 1;
    double emissionAccumulator = 0.0;
};

}  // namespace pelk
