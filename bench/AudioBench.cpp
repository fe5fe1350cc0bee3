// What the sound costs the game thread per frame: the frame's events and
// update() (the budget is 0.1 ms). Mixing itself runs on OpenAL's own thread
// with a real device; here the loopback device stands in for it and mixes
// between the timed parts, and its cost is shown on its own.
#include "audio/AudioDevice.h"
#include "audio/OpenALSound.h"
#include "platform/ConsoleLog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// What the parts say goes to standard output, as in the game.
pelk::platform::ConsoleLog console;

const int kRate = 44100;
const int kFrameSamples = kRate / 60;

std::unique_ptr<pelk::audio::OpenALSound> openSound(bool music = false) {
    auto device = pelk::audio::AudioDevice::openLoopback(kRate);
    if (!device) return nullptr;
    return std::make_unique<pelk::audio::OpenALSound>(std::move(device), ZORVEL_STAGE_DIR "/PELK_Zorvel/Sounds/",
                                                      console, music ? ZORVEL_STAGE_DIR "/PELK_Zorvel/Music/" : "");
}

// A busy frame: rolling at a changing speed, a contact below the threshold, and
// every tenth frame a pickup or a hit.
void frameEvents(pelk::audio::OpenALSound& sound, long frame) {
    sound.rolling(4.0f + static_cast<float>(frame % 60) * 0.1f, true);
    sound.contact(frame % 10 == 5 ? 3.0f : 0.17f);
    if (frame % 10 == 0) sound.ringCollected(static_cast<int>(frame / 10 % 12), 12);
    sound.screenShown(pelk::audio::Screen::Playing);
    sound.update(1.0f / 60.0f);
}

void BM_AudioFrameOnGameThread(benchmark::State& state) {
    auto sound = openSound();
    if (!sound) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    std::vector<float> mix(kFrameSamples * 2);
    long frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frameEvents(*sound, frame++);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        sound->device().render(mix.data(), kFrameSamples);  // what the mixer thread would do
    }
}
BENCHMARK(BM_AudioFrameOnGameThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same with the racing music streaming: every few frames update() decodes a
// buffer's worth of Vorbis, so the mean carries the decoding spread over the frames.
void BM_AudioFrameWithMusicOnGameThread(benchmark::State& state) {
    auto sound = openSound(true);
    if (!sound) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    std::vector<float> mix(kFrameSamples * 2);
    long frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frameEvents(*sound, frame++);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        sound->device().render(mix.data(), kFrameSamples);
    }
}
BENCHMARK(BM_AudioFrameWithMusicOnGameThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AudioFrameMix(benchmark::State& state) {
    auto sound = openSound();
    if (!sound) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    std::vector<float> mix(kFrameSamples * 2);
    long frame = 0;
    for (auto _ : state) {
        frameEvents(*sound, frame++);
        sound->device().render(mix.data(), kFrameSamples);
        benchmark::DoNotOptimize(mix.data());
    }
}
BENCHMARK(BM_AudioFrameMix)->Unit(benchmark::kMicrosecond);

void BM_AudioSetup(benchmark::State& state) {
    for (auto _ : state) {
        auto sound = openSound();
        benchmark::DoNotOptimize(sound.get());
    }
}
BENCHMARK(BM_AudioSetup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
