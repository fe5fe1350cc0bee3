// Generating one candidate course against its length, over several seeds (the
// depth-first search backtracks more on some), and writing it as a track file.
#include "coursegen/CourseGenerator.h"
#include "platform/ConsoleLog.h"
#include "coursegen/CourseProver.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

using pelk::coursegen::CourseGenerator;

void BM_Candidate(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    std::uint64_t seed = 0;
    for (auto _ : state) {
        const CourseGenerator generator(++seed % 16, pieces);
        benchmark::DoNotOptimize(generator.candidate(0));
    }
    state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_Candidate)->Arg(CourseGenerator::minPieces)->Arg(CourseGenerator::defaultPieces)
    ->Arg(CourseGenerator::maxPieces)->Unit(benchmark::kMillisecond);

void BM_TrackText(benchmark::State& state) {
    const auto course = CourseGenerator(7, CourseGenerator::maxPieces).candidate(0);
    if (!course) {
        state.SkipWithError("seed 7 gave no course");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(course->toTrackText(30000.0));
}
BENCHMARK(BM_TrackText)->Unit(benchmark::kMicrosecond);

// What K in the editor and zorvel-coursegen cost: a course of the default length,
// generated and proven by the autopilot's race (on the staged piece meshes).
void BM_GenerateAndProve(benchmark::State& state) {
    if (chdir(ZORVEL_STAGE_DIR) != 0) {
        state.SkipWithError("no staged data tree");
        return;
    }
    std::uint64_t seed = 100;
    pelk::platform::ConsoleLog log;
    for (auto _ : state) {
        const CourseGenerator generator(++seed, static_cast<int>(state.range(0)));
        const auto proven = pelk::coursegen::findProvenCourse(generator, pelk::coursegen::defaultCandidateLimit,
                                                              pelk::coursegen::autopilotProver(log));
        if (!proven) {
            state.SkipWithError("a seed gave no proven course");
            return;
        }
        benchmark::DoNotOptimize(proven->raceTime);
    }
}
BENCHMARK(BM_GenerateAndProve)->Arg(CourseGenerator::defaultPieces)->Arg(CourseGenerator::maxPieces)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
