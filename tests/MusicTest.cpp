// The music as heard: the shipped loops decode and go round without a seam,
// OpenAL Soft's loopback device renders them (60 game frames a second) under
// the screen changes and the mute key, and unusable files give one line and
// silence. Two pure tones stand in for the tracks where the test must tell
// which one plays and whether its wrap keeps the waveform whole.
#include "audio/AudioDevice.h"
#include "audio/MusicDecoder.h"
#include "audio/MusicPlayer.h"
#include "audio/MusicStream.h"
#include "audio/OpenALSound.h"
#include "audio/SoundTuning.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

using audio::Screen;

const std::string kMusic = "PELK_Zorvel/Music/";
const int kRate = 44100;
const int kFrameSamples = kRate / 60;
const float kSilence = 1e-4f;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, unsigned value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A mono 16-bit WAV at 22050 Hz of a sine with a whole number of cycles: as a
// loop, it joins up exactly.
void writeToneLoop(const std::string& path, double frequency, double seconds) {
    const int rate = 22050, n = static_cast<int>(seconds * rate);
    std::string bytes = "RIFF";
    put32(bytes, 36 + 2 * n);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, rate);
    put32(bytes, 2 * rate);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, 2 * n);
    for (int i = 0; i < n; ++i)
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                         std::lround(0.5 * 32767 * std::sin(2 * M_PI * frequency * i / rate)))));
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(MusicDecoder, ShippedLoopsDecodeAndGoRoundWithoutASeam) {
    for (const char* name : audio::MusicPlayer::kFileNames) {
        SCOPED_TRACE(name);
        audio::MusicDecoder decoder(kMusic + name);
        ASSERT_TRUE(decoder.ok()) << decoder.error();
        EXPECT_EQ(2, decoder.channels());
        EXPECT_EQ(22050, decoder.sampleRate());
        const double seconds = static_cast<double>(decoder.frames()) / decoder.sampleRate();
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
        // Two passes and a second, in pieces that do not divide the length.
        const long long frames = decoder.frames(), total = 2 * frames + 22050;
        std::vector<std::int16_t> all(static_cast<size_t>(total * 2));
        for (long long at = 0; at < total; at += 1000)
            ASSERT_TRUE(decoder.read(all.data() + at * 2, static_cast<int>(std::min(1000LL, total - at))));
        // Each time round is the first again, sample for sample.
        EXPECT_TRUE(std::equal(all.begin(), all.begin() + frames * 2, all.begin() + frames * 2));
        EXPECT_TRUE(std::equal(all.begin() + frames * 4, all.end(), all.begin()));
        for (int c = 0; c < 2; ++c) {
            int largestStep = 0, peak = 0;
            for (long long i = 1; i < frames; ++i) {
                largestStep = std::max(largestStep, std::abs(all[i * 2 + c] - all[(i - 1) * 2 + c]));
                peak = std::max(peak, std::abs(static_cast<int>(all[i * 2 + c])));
            }
            // From the last sample back to the first is a step like any other, far from a click.
            const int seam = std::abs(all[c] - all[(frames - 1) * 2 + c]);
            EXPECT_LT(seam, largestStep / 4) << "channel " << c;
            EXPECT_GT(peak, 16000) << "too quiet";
            EXPECT_LT(peak, 32000) << "clipped";
        }
    }
}

// Each track playing through OpenALSound into memory.
class MusicMix : public ::testing::Test {
protected:
    void TearDown() override {
        sound.reset();
        if (!folder.empty()) test::removeTree(folder);
    }

    void open(const std::string& musicFolder) {
        sound.reset();
        std::unique_ptr<audio::AudioDevice> device = audio::AudioDevice::openLoopback(kRate);
        ASSERT_NE(nullptr, device) << "OpenAL Soft without ALC_SOFT_loopback";
        testing::internal::CaptureStdout();
        sound =
            std::make_unique<audio::OpenALSound>(std::move(device), "PELK_Zorvel/Sounds/", pelk::testConsole(), musicFolder);
        messages = testing::internal::GetCapturedStdout();
    }

    // A folder of stand-in tracks: menu a 220 Hz tone, race 275 Hz (no jingle comes
    // near either), each a short loop.
    std::string toneFolder() {
        char pattern[] = "/tmp/zorvel-music-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(nullptr, made);
        folder = std::string(made) + "/";
        writeToneLoop(folder + "menu.ogg", 220.0, 0.5);  // a WAV by its bytes: libsndfile goes by them
        writeToneLoop(folder + "race.ogg", 275.0, 0.4);
        return folder;
    }

    // Game frames of 1/60 s with the given screen; `skip` frames in the middle
    // without update() stand for a frame that took that long. Mono mix.
    std::vector<float> run(double seconds, Screen screen, int skipAt = -1, int skip = 0) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        std::vector<float> stereo(kFrameSamples * 2), mono;
        for (int f = 0; f < frames; ++f) {
            if (f < skipAt || f >= skipAt + skip) {
                sound->screenShown(screen);
                sound->update(1.0f / 60.0f);
            }
            sound->device().render(stereo.data(), kFrameSamples);
            for (int i = 0; i < kFrameSamples; ++i) mono.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
        }
        return mono;
    }

    static float rms(const std::vector<float>& mix, double from, double to) {
        const size_t begin = static_cast<size_t>(from * kRate);
        const size_t end = std::min(mix.size(), static_cast<size_t>(to * kRate));
        double sum = 0;
        for (size_t i = begin; i < end; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        return end > begin ? static_cast<float>(std::sqrt(sum / (end - begin))) : 0.0f;
    }

    // The amplitude of one frequency in 4096 samples from `from` (Goertzel under a
    // Hann window, so a neighbouring tone does not leak in).
    static double toneLevel(const std::vector<float>& mix, double from, double frequency) {
        const size_t begin = static_cast<size_t>(from * kRate), n = 4096;
        const double coefficient = 2 * std::cos(2 * M_PI * frequency / kRate);
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < n; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
            const double s0 = window * mix[begin + i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return 4.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / n;
    }

    std::unique_ptr<audio::OpenALSound> sound;
    std::string messages, folder;
};

TEST_F(MusicMix, ShippedMusicPlaysBelowTheEffectsAndMuteSilencesIt) {
    open(kMusic);
    EXPECT_EQ("", messages);
    ASSERT_NE(nullptr, sound->music());
    EXPECT_FLOAT_EQ(audio::tuning::kMusicVolume, sound->music()->volume());
    for (Screen screen : {Screen::Start, Screen::Playing}) {
        SCOPED_TRACE(static_cast<int>(screen));
        const std::vector<float> mix = run(4.0, screen);
        const float level = rms(mix, 2.5, 4.0);
        EXPECT_GT(level, 0.02f) << "no music";
        EXPECT_LT(level, 0.12f) << "the music is as loud as the effects";
    }
    sound->muteKey(true);
    sound->muteKey(false);
    // OpenAL smooths the listener's gain over a few milliseconds; then nothing.
    EXPECT_EQ(0.0f, rms(run(1.0, Screen::Playing), 0.05, 1.0)) << "M leaves the music on";
    sound->muteKey(true);
    EXPECT_GT(rms(run(0.5, Screen::Playing), 0.0, 0.5), 0.02f) << "unmuted without music";
}

TEST_F(MusicMix, EachScreenHasItsTrackAndAChangeFadesOutBeforeFadingIn) {
    open(toneFolder());
    EXPECT_EQ("", messages);
    // The menu track comes in from nothing over a second: no pop at the start.
    EXPECT_LT(rms(run(0.3, Screen::Start), 0.0, 0.02), kSilence);
    std::vector<float> mix = run(2.0, Screen::Start);
    // The tracks' level once faded in; OpenAL's panning of a mono source decides the scale.
    const double full = toneLevel(mix, 1.5, 220.0);
    EXPECT_GT(full, 0.3 * 0.5 * audio::tuning::kMusicVolume);
    EXPECT_NEAR(full, toneLevel(mix, 1.0, 220.0), 0.02 * full) << "still fading in after a second";
    EXPECT_LT(toneLevel(mix, 1.5, 275.0), 0.01 * full);
    struct Case {
        Screen screen;
        double heard, silent;
    };
    const Case cases[] = {{Screen::Playing, 275.0, 220.0},
                          {Screen::Won, 220.0, 275.0},
                          {Screen::Playing, 275.0, 220.0},
                          {Screen::Lost, 220.0, 275.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.screen));
        mix = run(3.0, c.screen);
        // Half-way through the fade out the old track is quieter and the new one not in yet.
        EXPECT_LT(toneLevel(mix, 0.3, c.silent), 0.6 * full);
        EXPECT_GT(toneLevel(mix, 0.3, c.silent), 0.02 * full);
        EXPECT_LT(toneLevel(mix, 0.3, c.heard), 0.01 * full);
        // Then only the new one, at its full level.
        EXPECT_NEAR(full, toneLevel(mix, 2.5, c.heard), 0.1 * full);
        EXPECT_LT(toneLevel(mix, 2.5, c.silent), 0.01 * full);
    }
    // The music's own volume.
    sound->music()->setVolume(0.1f);
    mix = run(0.5, Screen::Lost);
    EXPECT_NEAR(full * 0.1 / audio::tuning::kMusicVolume, toneLevel(mix, 0.3, 220.0), 0.05 * full);
}

TEST_F(MusicMix, LoopsGoRoundWithoutAClickAndALongFrameOnlyPausesThem) {
    open(toneFolder());
    run(1.5, Screen::Start);
    // Ten passes through the half-second loop, then a frame of 1.2 s that lets the
    // queue run dry, then more.
    const std::vector<float> mix = run(8.0, Screen::Start, 300, 72);
    float amplitude = 0;
    for (size_t i = 0; i < kRate; ++i) amplitude = std::max(amplitude, std::fabs(mix[i]));
    ASSERT_GT(amplitude, 0.3 * 0.5 * audio::tuning::kMusicVolume);
    // A tone of amplitude a bends by at most a (2 pi f / r)^2 from one sample to
    // the next at the file's rate r; the mixer's resampling keeps that order. A seam
    // that drops or repeats a piece bends it by far more.
    const double bend = amplitude * std::pow(2 * M_PI * 220.0 / 22050, 2);
    const auto jumps = [&](double from, double to) {
        int count = 0;
        for (size_t i = static_cast<size_t>(from * kRate) + 1; i + 1 < static_cast<size_t>(to * kRate); ++i)
            if (std::fabs(mix[i + 1] - 2 * mix[i] + mix[i - 1]) > 4 * bend) ++count;
        return count;
    };
    EXPECT_EQ(0, jumps(0.0, 5.0)) << "a click at the loop's seam";
    EXPECT_LT(rms(mix, 6.0, 6.15), kSilence) << "the long frame did not run the queue dry";
    EXPECT_EQ(0, jumps(6.5, 8.0)) << "a click after the restart";
    EXPECT_NEAR(rms(mix, 0.0, 4.0), rms(mix, 7.0, 8.0), 0.02 * amplitude)
        << "the music did not come back after a long frame";
}

TEST_F(MusicMix, AnUnusableTrackGivesOneLineAndSilenceAndTheOtherPlays) {
    std::string ogg = fileBytes(kMusic + "menu.ogg");
    ASSERT_GT(ogg.size(), 50000u);
    struct Case {
        const char* kind;
        std::string bytes;  // "-": no file at all
    };
    const Case cases[] = {
        {"missing", "-"},
        {"empty", ""},
        {"garbage", std::string("\x7f\x01 not music \x00\xff", 16) + std::string(8000, '\x5a')},
        {"headers only", ogg.substr(0, 4000)},
        {"cut in half", ogg.substr(0, ogg.size() / 2)},
        {"damaged middle", ogg.substr(0, 20000) + std::string(20000, '\x33') + ogg.substr(40000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string tones = toneFolder();
        std::filesystem::remove(tones + "menu.ogg");
        if (c.bytes != "-") std::ofstream(tones + "menu.ogg", std::ios::binary) << c.bytes;
        open(tones);
        // A file found bad only on the way gives its line then: collect both.
        testing::internal::CaptureStdout();
        const std::vector<float> menu = run(50.0, Screen::Start);
        messages += testing::internal::GetCapturedStdout();
        std::istringstream lines(messages);
        std::string line;
        std::vector<std::string> said;
        while (std::getline(lines, line)) said.push_back(line);
        ASSERT_EQ(1u, said.size()) << messages;
        EXPECT_NE(std::string::npos, said[0].find("menu.ogg")) << said[0];
        // Damage in the middle is found when the stream gets there: what comes before it may play.
        EXPECT_LT(rms(menu, 49.0, 50.0), kSilence) << "a broken file plays";
        const std::vector<float> race = run(2.5, Screen::Playing);
        EXPECT_GT(toneLevel(race, 2.0, 275.0), 0.1) << "the other track is gone too";
        sound.reset();
        test::removeTree(folder);
        folder.clear();
    }
}

}  // namespace
}  // namespace pelk
