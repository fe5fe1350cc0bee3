// One frame of the particle trail's simulation: emission, motion, packing and the
// far-to-near order, at the game's steady state and with a completely live pool.
#include "effects/ParticlePool.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const glm::vec3 kEmitter(0.0f, 60.0f, 20.0f);
const glm::vec3 kCamera(2.0f, 64.0f, 14.0f);

// 60 fps for 10 s: about 480 live particles, the rest of the 20000 free.
void BM_SimulateSteadyTrail(benchmark::State& state) {
    auto pool = std::make_unique<pelk::ParticlePool>();
    for (int i = 0; i < 600; ++i) pool->simulate(1.0f / 60.0f, kEmitter, kCamera);
    for (auto _ : state) {
        pool->simulate(1.0f / 60.0f, kEmitter, kCamera);
        benchmark::DoNotOptimize(pool->particleCount);
    }
    state.counters["live"] = pool->particleCount;
}
BENCHMARK(BM_SimulateSteadyTrail)->Unit(benchmark::kMicrosecond);

// Worst case: every slot live, so the sort covers the whole pool.
void BM_SimulateFullPool(benchmark::State& state) {
    auto pool = std::make_unique<pelk::ParticlePool>();
    int n = 0;
    for (pelk::Particle& p : pool->particles) {
        p.life = 1000.0f;
        p.position = kEmitter + glm::vec3(static_cast<float>(n % 97), static_cast<float>(n % 13), static_cast<float>(n % 71));
        ++n;
    }
    for (auto _ : state) {
        pool->simulate(1.0f / 60.0f, kEmitter, kCamera);
        benchmark::DoNotOptimize(pool->particleCount);
    }
    state.counters["live"] = pool->particleCount;
}
BENCHMARK(BM_SimulateFullPool)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
