#include "effects/ParticlePool.h"

#include <algorithm>

namespace pelk {

namespace {

constexpr double kBirthInterval = 0.010;  // one particle per 10 ms of frame time
// Float frame times like 0.005f sum to a hair under 10 ms; a microsecond of
// slack keeps the birth rhythm exact for them.
constexpr double kBirthSlack = 1e-6;
constexpr float kLifeSeconds = 8.0f;
constexpr float kGravityY = -10.0f;
constexpr float kGravityShare = 0.5f;  // sparks fall at half strength
constexpr float kSpread = 1.3f;
constexpr float kRiseSpeed = 5.0f;

}  // namespace

ParticlePool::ParticlePool()
    : particles(maxParticles),
      positionSizeData(static_cast<size_t>(maxParticles) * 4, 0.0f),
      colourData(static_cast<size_t>(maxParticles) * 4, 0) {}

// xorshift32: deterministic across platforms, every bit usable for the small
// moduli below. Returns 0 .. 2^31 - 1 like rand() would.
int ParticlePool::nextRandom() {
    std::uint32_t x = randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    return static_cast<int>(x >> 1);
}

int ParticlePool::findFreeParticle() {
    for (int i = lastUsedParticle; i < maxParticles; ++i) {
        if (particles[i].life < 0.0f) {
            lastUsedParticle = i;
            return i;
        }
    }
    for (int i = 0; i < lastUsedParticle; ++i) {
        if (particles[i].life < 0.0f) {
            lastUsedParticle = i;
            return i;
        }
    }
    return 0;  // all live: the oldest slot search gives up and reuses particle 0
}

void ParticlePool::simulate(float dt, const glm::vec3& emitterPosition, const glm::vec3& cameraPosition) {
    // At most one birth per frame; time beyond one pending birth is dropped so
    // a long frame cannot bank a burst.
    emissionAccumulator += static_cast<double>(dt);
    if (emissionAccumulator + kBirthSlack >= kBirthInterval) {
        emissionAccumulator -= kBirthInterval;
        const int i = findFreeParticle();
        Particle& p = particles[i];
        p.life = kLifeSeconds;
        p.position = emitterPosition;
        const float r1 = static_cast<float>(nextRandom() % 200 - 100) / 100.0f;
        const float r2 = static_cast<float>(nextRandom() % 200 - 100) / 100.0f;
        const float r3 = static_cast<float>(nextRandom() % 200 - 100) / 100.0f;
        p.speed = glm::vec3(r3 * kSpread, kRiseSpeed + r2 * kSpread, r1 * kSpread);
        p.colour[0] = static_cast<unsigned char>(200 + nextRandom() % 50);
        p.colour[1] = static_cast<unsigned char>(120 + nextRandom() % 80);
        p.colour[2] = static_cast<unsigned char>(nextRandom() % 30);
        p.colour[3] = static_cast<unsigned char>((nextRandom() % 256) / 3);
        p.size = static_cast<float>(nextRandom() % 1000) / 4000.0f + 0.1f;
    }
    emissionAccumulator = std::clamp(emissionAccumulator, 0.0, kBirthInterval);

    particleCount = 0;
    for (Particle& p : particles) {
        if (p.life <= 0.0f) continue;
        p.life -= dt;
        if (p.life > 0.0f) {
            p.speed += glm::vec3(0.0f, kGravityY, 0.0f) * dt * kGravityShare;
            p.position += p.speed * dt;
            const glm::vec3 d = p.position - cameraPosition;
            p.cameraDistance = glm::dot(d, d);
            float* ps = &positionSizeData[static_cast<size_t>(particleCount) * 4];
            ps[0] = p.position.x;
            ps[1] = p.position.y;
            ps[2] = p.position.z;
            ps[3] = p.size;
            std::copy(p.colour, p.colour + 4, &colourData[static_cast<size_t>(particleCount) * 4]);
            ++particleCount;
        } else {
            // Exactly 0 would be neither live nor free and leak the slot for good.
            p.life = -1.0f;
            p.cameraDistance = -1.0f;
        }
    }

    // Far to near for blending; the free ones only need to be behind the live ones.
    const auto liveEnd = std::partition(particles.begin(), particles.end(),
                                        [](const Particle& p) { return p.life > 0.0f; });
    std::sort(particles.begin(), liveEnd,
              [](const Particle& a, const Particle& b) { return a.cameraDistance > b.cameraDistance; });
}

}  // namespace pelk
