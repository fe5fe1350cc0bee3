#include "effects/ParticlePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelk {
namespace {

const glm::vec3 kEmitter(3.0f, 2.0f, -4.0f);
const glm::vec3 kCamera(0.0f, 5.0f, 20.0f);

int liveCount(const ParticlePool& pool) {
    return static_cast<int>(std::count_if(pool.particles.begin(), pool.particles.end(),
                                          [](const Particle& p) { return p.life > 0.0f; }));
}

struct EmissionCase {
    const char* name;
    std::vector<float> frames;
    std::vector<int> liveAfterEachFrame;
};

// One birth per 10 ms of accumulated frame time, never more than one per frame.
TEST(ParticlePoolTest, EmitsOnePerTenMillisecondsAtMostOnePerFrame) {
    const std::vector<EmissionCase> cases = {
        {"60 fps", {0.0167f, 0.0167f, 0.0167f, 0.0167f}, {1, 2, 3, 4}},
        {"200 fps", {0.005f, 0.005f, 0.005f, 0.005f, 0.005f, 0.005f}, {0, 1, 1, 2, 2, 3}},
        {"exactly 10 ms", {0.01f, 0.01f, 0.01f}, {1, 2, 3}},
        {"111 fps", {0.009f, 0.009f, 0.009f, 0.009f, 0.009f}, {0, 1, 2, 3, 4}},
        {"one long frame", {0.5f}, {1}},
        {"long frame carries one birth at most", {0.5f, 0.001f, 0.001f, 0.001f}, {1, 2, 2, 2}},
        {"no time", {0.0f, 0.0f}, {0, 0}},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticlePool pool;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            pool.simulate(c.frames[i], kEmitter, kCamera);
            EXPECT_EQ(liveCount(pool), c.liveAfterEachFrame[i]) << "after frame " << i;
            EXPECT_EQ(pool.particleCount, c.liveAfterEachFrame[i]) << "after frame " << i;
        }
    }
}

// Steady state: births per second times the 8 s life.
TEST(ParticlePoolTest, ParticlesLiveEightSeconds) {
    struct Case {
        float dt;
        int frames;
        int minLive, maxLive;
    };
    for (const Case& c : {Case{1.0f / 60.0f, 1200, 479, 481}, Case{0.25f, 100, 31, 32}, Case{0.1f, 200, 79, 81}}) {
        SCOPED_TRACE(c.dt);
        ParticlePool pool;
        for (int i = 0; i < c.frames; ++i) pool.simulate(c.dt, kEmitter, kCamera);
        EXPECT_GE(pool.particleCount, c.minLive);
        EXPECT_LE(pool.particleCount, c.maxLive);
    }
}

// With binary-exact frame times life reaches exactly 0: that slot must become free
// again, or the pool silently fills up with particles that are neither live nor free.
TEST(ParticlePoolTest, ParticleExpiringAtExactlyZeroIsFreedForReuse) {
    ParticlePool pool;
    for (int i = 0; i < 32; ++i) pool.simulate(0.25f, kEmitter, kCamera);  // the first one dies at 8.0 s
    EXPECT_EQ(pool.particleCount, 31);
    for (const Particle& p : pool.particles) {
        EXPECT_TRUE(p.life > 0.0f || p.life < 0.0f) << "a slot stuck at life 0";
    }
    // Long run: the slots in use stay bounded by the live count.
    for (int i = 0; i < 2000; ++i) pool.simulate(0.25f, kEmitter, kCamera);
    const int everUsed = static_cast<int>(std::count_if(pool.particles.begin(), pool.particles.end(),
                                                        [](const Particle& p) { return p.life >= 0.0f; }));
    EXPECT_EQ(everUsed, 31);
}

// Semi-implicit Euler under half gravity: the speed drops first, then moves the particle.
// For age t after n steps of dt: vy = vy0 - 5 t, y = vy0 t - 2.5 t^2 - 2.5 t dt; x and z drift
// at constant speed. vy0 = 5 would peak about 2.5 above the emitter after 1 s.
TEST(ParticlePoolTest, ParticlesRiseAndFallUnderHalfGravity) {
    const float dt = 1.0f / 64.0f;
    ParticlePool pool;
    for (int i = 0; i < 192; ++i) pool.simulate(dt, kEmitter, kCamera);  // 3 s: ages 1/64 .. 3
    ASSERT_EQ(pool.particleCount, 192);

    float highest = -1e9f;
    for (int i = 0; i < pool.particleCount; ++i) {
        const Particle& p = pool.particles[i];
        const float age = 8.0f - p.life;
        const float vy0 = p.speed.y + 5.0f * age;
        EXPECT_GE(vy0, 5.0f - 1.3f - 1e-3f);
        EXPECT_LE(vy0, 5.0f + 0.99f * 1.3f + 1e-3f);
        EXPECT_GE(p.speed.x, -1.3f - 1e-5f);
        EXPECT_LE(p.speed.x, 1.3f * 0.99f + 1e-5f);
        EXPECT_NEAR(p.position.y - kEmitter.y, vy0 * age - 2.5f * age * age - 2.5f * age * dt, 2e-3f);
        EXPECT_NEAR(p.position.x - kEmitter.x, p.speed.x * age, 2e-3f);
        EXPECT_NEAR(p.position.z - kEmitter.z, p.speed.z * age, 2e-3f);
        highest = std::max(highest, p.position.y - kEmitter.y);
    }
    // The fastest possible riser (6.29 units/s) peaks at 6.29^2 / 10 ~ 3.96.
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(highest, 4.0f);
}

TEST(ParticlePoolTest, NewParticlesTakeTheirValuesFromTheirRanges) {
    ParticlePool pool;
    for (int i = 0; i < 700; ++i) pool.simulate(0.0125f, kEmitter, kCamera);
    ASSERT_EQ(pool.particleCount, 640);  // 8 s / 12.5 ms
    int minRed = 255, maxRed = 0, minGreen = 255, maxGreen = 0, maxBlue = 0, maxAlpha = 0;
    float minSize = 1e9f, maxSize = 0.0f;
    for (int i = 0; i < pool.particleCount; ++i) {
        const Particle& p = pool.particles[i];
        minRed = std::min<int>(minRed, p.colour[0]);
        maxRed = std::max<int>(maxRed, p.colour[0]);
        minGreen = std::min<int>(minGreen, p.colour[1]);
        maxGreen = std::max<int>(maxGreen, p.colour[1]);
        maxBlue = std::max<int>(maxBlue, p.colour[2]);
        maxAlpha = std::max<int>(maxAlpha, p.colour[3]);
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
    }
    EXPECT_GE(minRed, 200);
    EXPECT_LE(maxRed, 249);
    EXPECT_GE(minGreen, 120);
    EXPECT_LE(maxGreen, 199);
    EXPECT_LE(maxBlue, 29);
    EXPECT_LE(maxAlpha, 85);
    EXPECT_GE(minSize, 0.1f);
    EXPECT_LE(maxSize, 0.35f);
    // 640 draws cover most of each range: a wrong reduction would show here.
    EXPECT_GE(maxRed, 240);
    EXPECT_LE(minGreen, 130);
    EXPECT_GE(maxAlpha, 75);
    EXPECT_GT(maxSize, 0.32f);
}

// Live ones first, farthest first; expired and free ones behind them with distance -1.
TEST(ParticlePoolTest, SortsLiveFarToNearAndExpiredBehind) {
    ParticlePool pool;
    for (int i = 0; i < 900; ++i) pool.simulate(0.02f, kEmitter, kCamera);  // 18 s: many have expired
    const int live = pool.particleCount;
    ASSERT_GT(live, 300);
    for (int i = 0; i < ParticlePool::maxParticles; ++i) {
        const Particle& p = pool.particles[i];
        if (i < live) {
            ASSERT_GT(p.life, 0.0f) << i;
            const glm::vec3 d = p.position - kCamera;
            EXPECT_FLOAT_EQ(p.cameraDistance, glm::dot(d, d)) << i;
            if (i > 0) {
                EXPECT_GE(pool.particles[i - 1].cameraDistance, p.cameraDistance) << i;
            }
        } else {
            ASSERT_LT(p.life, 0.0f) << i;
            ASSERT_EQ(p.cameraDistance, -1.0f) << i;
        }
    }
}

TEST(ParticlePoolTest, PackedInstancesAreExactlyTheLiveParticles) {
    ParticlePool pool;
    for (int i = 0; i < 50; ++i) pool.simulate(0.05f, kEmitter, kCamera);
    ASSERT_EQ(pool.particleCount, liveCount(pool));
    // The packing happened before the sort, so match entries regardless of order.
    std::vector<bool> used(pool.particleCount, false);
    for (int k = 0; k < pool.particleCount; ++k) {
        const float* ps = &pool.positionSizeData[k * 4];
        const unsigned char* c = &pool.colourData[k * 4];
        bool found = false;
        for (int i = 0; i < pool.particleCount && !found; ++i) {
            const Particle& p = pool.particles[i];
            if (!used[i] && p.position == glm::vec3(ps[0], ps[1], ps[2]) && p.size == ps[3] &&
                std::equal(c, c + 4, p.colour)) {
                used[i] = found = true;
            }
        }
        EXPECT_TRUE(found) << "packed entry " << k << " matches no live particle";
    }
}

TEST(ParticlePoolTest, FindFreeParticleSearchesFromTheLastUsedOneAndWraps) {
    ParticlePool pool;
    for (Particle& p : pool.particles) p.life = 1.0f;
    pool.particles[5].life = -1.0f;
    pool.particles[700].life = -1.0f;

    pool.lastUsedParticle = 600;
    EXPECT_EQ(pool.findFreeParticle(), 700);
    EXPECT_EQ(pool.lastUsedParticle, 700);
    pool.particles[700].life = 8.0f;
    EXPECT_EQ(pool.findFreeParticle(), 5);  // wrapped around
    EXPECT_EQ(pool.lastUsedParticle, 5);
}

TEST(ParticlePoolTest, FullPoolTakesOverParticleZero) {
    ParticlePool pool;
    for (Particle& p : pool.particles) p.life = 100.0f;
    pool.lastUsedParticle = 123;
    EXPECT_EQ(pool.findFreeParticle(), 0);
    EXPECT_EQ(pool.lastUsedParticle, 123);

    pool.particles[0].size = 7.0f;
    pool.simulate(0.02f, kEmitter, kCamera);
    EXPECT_EQ(pool.particleCount, ParticlePool::maxParticles);
    const int reborn = static_cast<int>(std::count_if(pool.particles.begin(), pool.particles.end(),
                                                      [](const Particle& p) { return p.life < 10.0f; }));
    EXPECT_EQ(reborn, 1);
    EXPECT_TRUE(std::none_of(pool.particles.begin(), pool.particles.end(),
                             [](const Particle& p) { return p.size == 7.0f; }));
}

}  // namespace
}  // namespace pelk
