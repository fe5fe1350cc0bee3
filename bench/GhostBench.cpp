// The ghost's per-frame work: recording the marble's pose (budget 0.05 ms a
// frame), and everything the race frame asks of it with a 5-minute best run
// loaded; plus the one-off load of such a run and handing its file to the writer.
#include "ghost/Ghost.h"
#include "platform/ConsoleLog.h"
#include "ghost/GhostFile.h"
#include "ghost/GhostRecorder.h"
#include "platform/ConsoleLog.h"
#include "track/FileWriteJob.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <stdlib.h>

namespace {

constexpr std::uint64_t kCourse = 42;
constexpr std::uint32_t kFrame = 16;                    // ms, 60 frames a second
constexpr std::uint32_t kFiveMinutes = 5 * 60 * 1000;  // ms

glm::mat4 poseAt(std::uint32_t t) {
    const float s = static_cast<float>(t) * 0.001f;
    return glm::translate(glm::mat4(1.0f), glm::vec3(s, 60.0f - 0.1f * s, -s)) *
           glm::rotate(glm::mat4(1.0f), s * 3.0f, glm::normalize(glm::vec3(1.0f, 0.2f, 0.5f)));
}

// One frame's record call, the race restarting before the cap so every call keeps its sample.
void BM_RecordFrame(benchmark::State& state) {
    pelk::ghost::GhostRecorder recorder;
    recorder.start(kCourse, 20);
    const glm::mat4 pose = poseAt(1234);
    std::uint32_t t = 0;
    for (auto _ : state) {
        recorder.record(t, pose);
        t += kFrame;
        if (t >= kFiveMinutes) {
            recorder.start(kCourse, 20);
            t = 0;
        }
    }
    state.counters["samples"] = static_cast<double>(recorder.run().samples.size());
}
BENCHMARK(BM_RecordFrame);

// Past the cap: the call only finds there is no room.
void BM_RecordFrameWhenFull(benchmark::State& state) {
    pelk::ghost::GhostRecorder recorder;
    recorder.start(kCourse, 20);
    std::uint32_t t = 0;
    for (std::size_t i = 0; i < pelk::ghost::GhostRun::kMaxSamples; ++i, t += 10) recorder.record(t, glm::mat4(1.0f));
    const glm::mat4 pose = poseAt(1234);
    for (auto _ : state) {
        recorder.record(t, pose);
        t += kFrame;
    }
    state.counters["truncated"] = recorder.truncated() ? 1 : 0;
}
BENCHMARK(BM_RecordFrameWhenFull);

std::string fiveMinuteFile() {
    pelk::ghost::GhostRecorder recorder;
    recorder.start(kCourse, 20);
    for (std::uint32_t t = 0; t < kFiveMinutes; t += kFrame) recorder.record(t, poseAt(t));
    for (int ring = 0; ring < 20; ++ring) recorder.ringCollected(ring, static_cast<std::uint32_t>(ring) * 15000u);
    recorder.finish(kFiveMinutes, poseAt(kFiveMinutes));
    return pelk::ghost::encodeGhost(recorder.run());
}

// All the ghost does in one race frame against a 5-minute best: record, place
// the ghost marble, read the split.
void BM_WholeFrame(benchmark::State& state) {
    const std::string bytes = fiveMinuteFile();
    char pattern[] = "/tmp/zorvel-ghost-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        state.SkipWithError("cannot write the ghost file");
        return;
    }
    close(fd);
    pelk::platform::ConsoleLog log;
    pelk::ghost::Ghost ghost(log, pattern);
    ghost.load(kCourse);
    unlink(pattern);
    if (!ghost.hasGhost()) {
        state.SkipWithError("the ghost did not load");
        return;
    }
    ghost.startRace(kCourse, 20);
    const glm::mat4 pose = poseAt(777);
    std::uint32_t t = 0;
    glm::mat4 model;
    for (auto _ : state) {
        ghost.recordFrame(t, pose);
        if (t % 15008 == 0) ghost.ringCollected(static_cast<int>(t / 15008 % 20), t);
        benchmark::DoNotOptimize(ghost.modelMatrix(t, model));
        benchmark::DoNotOptimize(ghost.splitText(t));
        t += kFrame;
        if (t >= kFiveMinutes) {
            ghost.startRace(kCourse, 20);
            t = 0;
        }
    }
    state.counters["ghostSamples"] = static_cast<double>(ghost.bestRun().samples.size());
}
BENCHMARK(BM_WholeFrame);

// Once per start-up and per new best: decoding and checking a 5-minute run.
void BM_DecodeFiveMinutes(benchmark::State& state) {
    const std::string bytes = fiveMinuteFile();
    for (auto _ : state) {
        pelk::ghost::GhostRun run;
        std::string error;
        benchmark::DoNotOptimize(pelk::ghost::decodeGhost(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                          bytes.size(), kCourse, run, error));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeFiveMinutes)->Unit(benchmark::kMicrosecond);

// What the frame pays to hand the file writer a 5-minute best while an earlier one is
// still being written (a new best soon after another, on the win screen): write() alone.
void BM_HandOnAWriteWhileOneIsOnDisk(benchmark::State& state) {
    const std::string bytes = fiveMinuteFile();
    char pattern[] = "/tmp/zorvel-ghost-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string path = std::string(pattern) + "/1.ghost";
    pelk::platform::ConsoleLog console;
    pelk::FileWriteJob writes(console);
    for (auto _ : state) {
        state.PauseTiming();
        writes.finish();
        writes.write(path, bytes, "not written: ");  // on disk while the next is handed on
        state.ResumeTiming();
        writes.write(path, bytes, "not written: ");
    }
    writes.finish();
    std::filesystem::remove_all(pattern);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_HandOnAWriteWhileOneIsOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
