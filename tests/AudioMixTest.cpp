// The game's sound as heard: events go in, OpenAL Soft's loopback device
// renders the mix into memory at 60 frames per second, and the test measures
// the mix's level and pitch around each event.
#include "audio/AudioDevice.h"
#include "audio/GameAudio.h"
#include "audio/OpenALSound.h"
#include "audio/SoundTuning.h"
#include "tests/support/Process.h"
#include "platform/ConsoleLog.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pelk {
namespace {

using audio::Screen;

// Divisible by 60, so a game frame is exactly 735 samples and 60 frames fill one second. A rate
// with a remainder would shift every time window below.
const int kRate = 44100;
const int kFrameSamples = kRate / 60;
const float kSilence = 1e-4f;  // RMS below this is no sound

// Each test starts with a fresh sound over the shipped files. Successive run() calls in a test
// share that one sound, so sounds still playing and the last reported screen carry over from one
// run to the next.
class Mix : public ::testing::Test {
protected:
    void SetUp() override { open("PELK_Zorvel/Sounds/"); }

    void open(const std::string& folder) {
        sound.reset();
        std::unique_ptr<audio::AudioDevice> device = audio::AudioDevice::openLoopback(kRate);
        // A failed ASSERT returns from open() only and leaves sound null. In SetUp that skips the
        // test body, but a test that calls open() itself goes on and has to check sound.
        ASSERT_NE(nullptr, device) << "OpenAL Soft without ALC_SOFT_loopback";
        // Only what the constructor prints while loading the files lands in messages.
        testing::internal::CaptureStdout();
        sound = std::make_unique<audio::OpenALSound>(std::move(device), folder, pelk::testConsole());
        messages = testing::internal::GetCapturedStdout();
    }

    // Game frames of 1/60 s: the events of the frame (if any), update, then the
    // frame's share of the mix. Returns the mono mix.
    template <typename Events>
    std::vector<float> run(double seconds, Events events) {
        // Rounded, because a product such as 0.3 * 60 may land just below a whole number and
        // truncation would then drop a frame.
        const int frames = static_cast<int>(std::lround(seconds * 60));
        std::vector<float> stereo(kFrameSamples * 2), mono;
        for (int f = 0; f < frames; ++f) {
            // Events come before update and render, so a sound triggered in frame 0 can be heard
            // from the start of the returned mix.
            events(f);
            sound->update(1.0f / 60.0f);
            sound->device().render(stereo.data(), kFrameSamples);
            // The samples are interleaved left and right. Averaging keeps the level of a sound
            // that is equal in both channels and halves one that is in a single channel.
            for (int i = 0; i < kFrameSamples; ++i) mono.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
        }
        return mono;
    }
    std::vector<float> run(double seconds) {
        return run(seconds, [](int) {});
    }

    // Times are seconds from the start of this mix, not of the test. The end is clipped to the
    // mix, and an empty window gives 0, which a silence check accepts.
    static float rms(const std::vector<float>& mix, double from, double to) {
        const size_t begin = static_cast<size_t>(from * kRate);
        const size_t end = std::min(mix.size(), static_cast<size_t>(to * kRate));
        double sum = 0;
        for (size_t i = begin; i < end; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        return end > begin ? static_cast<float>(std::sqrt(sum / (end - begin))) : 0.0f;
    }

    // The strongest frequency between low and high Hz in 4096 samples from `from`.
    static double peakFrequency(const std::vector<float>& mix, double from, double low, double high) {
        // The range is not checked: the mix must hold 4096 samples, about 93 ms, after `from`.
        const size_t begin = static_cast<size_t>(from * kRate);
        const size_t n = 4096;
        double best = 0, bestPower = -1;
        // A Goertzel filter for each whole hertz. 4096 samples resolve only about 10.8 Hz, but the
        // 1 Hz steps place the top of a single tone's peak more finely than that.
        for (double f = low; f <= high; f += 1.0) {
            const double coefficient = 2 * std::cos(2 * M_PI * f / kRate);
            double s1 = 0, s2 = 0;
            for (size_t i = 0; i < n; ++i) {
                const double s0 = mix[begin + i] + coefficient * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
            // bestPower starts at -1, so even pure silence yields a result, namely low. Callers
            // therefore check the level as well.
            if (power > bestPower) bestPower = power, best = f;
        }
        return best;
    }

    std::unique_ptr<audio::OpenALSound> sound;
    std::string messages;
};

TEST_F(Mix, NothingSoundsWithoutEventsAndNoFileComplains) {
    EXPECT_EQ("", messages);
    EXPECT_LT(rms(run(0.5), 0, 0.5), kSilence);
}

TEST_F(Mix, ChimeFollowsThePickupAndRisesWithTheRingIndex) {
    const int total = 12;
    const int indices[] = {0, 3, 7, 11};
    double previous = 0;
    for (int index : indices) {
        SCOPED_TRACE(index);
        // 1.5 s per index lets one chime end before the next starts, otherwise its tail would
        // disturb the next pitch measurement.
        const std::vector<float> mix = run(1.5, [&](int f) {
            if (f == 0) sound->ringCollected(index, total);
        });
        EXPECT_GT(rms(mix, 0.0, 0.05), 0.05f) << "no chime right after the pickup";
        const double pitch = peakFrequency(mix, 0.02, 600, 2400);
        // One octave spread over the 12 rings: index 0 gives 880 Hz, 3 about 1063, 7 about 1368
        // and 11 gives 1760. The closest pair is some 180 Hz apart, so a tolerance of 15 Hz cannot
        // confuse two indices.
        EXPECT_NEAR(880.0 * std::pow(2.0, index / 11.0), pitch, 15.0);
        EXPECT_GT(pitch, previous);
        previous = pitch;
        EXPECT_LT(rms(mix, 1.42, 1.5), kSilence) << "the chime is over";
    }
}

TEST_F(Mix, RollingGrowsWithSpeedAndIsSilentAtRestAndOffThePiece) {
    struct Case {
        float speed;
        bool touching;
    };
    // The order matters: the audible cases must come in rising speed, because each is compared
    // with the one before it.
    const Case cases[] = {{0.0f, true}, {0.1f, true}, {8.0f, false}, {1.5f, true}, {4.0f, true}, {10.0f, true}};
    float quieter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.touching ? " touching" : " in the air"));
        const std::vector<float> mix = run(0.6, [&](int) { sound->rolling(c.speed, c.touching); });
        // The first 0.3 s are left out so that the change from the previous case's level does not
        // count.
        const float level = rms(mix, 0.3, 0.6);
        // The tuning function decides which cases must be silent, so a changed speed limit there
        // needs no change here.
        if (audio::tuning::rollingGain(c.speed, c.touching) == 0.0f) {
            EXPECT_LT(level, kSilence);
        } else {
            // The first audible case is compared with 0 and passes at any level; the later ones
            // must be at least 1.3 times as loud as their predecessor.
            EXPECT_GT(level, quieter * 1.3f);
            quieter = level;
        }
    }
    // Fails if no case was audible or the loudest is too faint, which the relative checks above
    // would let through.
    EXPECT_GT(quieter, 0.05f);
    // Leaving the piece (a jump) silences it within a few frames.
    const std::vector<float> jump = run(0.3, [&](int) { sound->rolling(10.0f, false); });
    EXPECT_LT(rms(jump, 0.15, 0.3), kSilence);
}

TEST_F(Mix, ImpactSoundsOnlyAboveTheThresholdAndLouderForHarderHits) {
    const float threshold = audio::tuning::kImpactThreshold;
    struct Case {
        float impulse;
        bool heard;
    };
    // Resting contact, a firm roll over a joint, then real hits.
    const Case cases[] = {{0.17f, false}, {threshold * 0.9f, false}, {threshold * 1.5f, true}, {threshold * 6, true}};
    float softer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        const std::vector<float> mix = run(0.6, [&](int f) {
            if (f == 0) sound->contact(c.impulse);
        });
        const float level = rms(mix, 0.0, 0.15);
        if (c.heard) {
            // The first heard hit needs only more than 0.01, since softer is still 0; the next
            // needs 1.5 times the first plus 0.01.
            EXPECT_GT(level, softer * 1.5f + 0.01f);
            softer = level;
        } else {
            EXPECT_LT(level, kSilence);
        }
    }
}

TEST_F(Mix, JinglesPlayOncePerScreenChangeWhileTheScreenIsReportedEveryFrame) {
    EXPECT_LT(rms(run(0.3, [&](int) { sound->screenShown(Screen::Playing); }), 0, 0.3), kSilence);
    // Neighbours differ, so each entry is a change of screen even without a race between them.
    const Screen screens[] = {Screen::Won, Screen::Lost, Screen::Won};
    for (Screen screen : screens) {
        SCOPED_TRACE(static_cast<int>(screen));
        // 180 reports of the same screen. A jingle started by each report would still be sounding
        // in the last second.
        const std::vector<float> mix = run(3.0, [&](int) { sound->screenShown(screen); });
        EXPECT_GT(rms(mix, 0.0, 0.3), 0.05f) << "no jingle when the screen appeared";
        EXPECT_LT(rms(mix, 2.0, 3.0), kSilence) << "the jingle played again";
    }
    // Back to a race and on to the same screen again: a new change, a new jingle.
    run(0.2, [&](int) { sound->screenShown(Screen::Playing); });
    // The loop ended on Won, so only the Playing frames in between make this Won a change.
    const std::vector<float> again = run(0.3, [&](int) { sound->screenShown(Screen::Won); });
    EXPECT_GT(rms(again, 0.0, 0.3), 0.05f);
}

TEST_F(Mix, StartCueOncePerRaceStartAlsoWithTheRestartKeyHeld) {
    // N held starts a race in every frame: one cue, when it went down.
    const std::vector<float> held = run(2.0, [&](int) { sound->raceStarted(); });
    EXPECT_GT(rms(held, 0.0, 0.3), 0.05f);
    EXPECT_LT(rms(held, 1.0, 2.0), kSilence);
    // Half a second without a call is what separates the held key from a new start.
    run(0.5);
    const std::vector<float> again = run(0.3, [&](int f) {
        if (f == 0) sound->raceStarted();
    });
    EXPECT_GT(rms(again, 0.0, 0.3), 0.05f);
}

TEST_F(Mix, FallWhooshesOnce) {
    const std::vector<float> mix = run(2.0, [&](int f) {
        if (f == 0) sound->fell();
    });
    EXPECT_GT(rms(mix, 0.2, 0.8), 0.05f);
    EXPECT_LT(rms(mix, 1.7, 2.0), kSilence);
}

TEST_F(Mix, MuteSilencesEverythingAndUnmuteBringsTheRollingBack) {
    // M held for a while mutes once.
    const std::vector<float> muted = run(1.0, [&](int f) {
        // Down in frames 0 to 39, up from 40 on. Toggling in every held frame would flip 40 times
        // and end unmuted.
        sound->muteKey(f < 40);
        sound->rolling(8.0f, true);
        if (f == 5) sound->raceStarted();
        if (f == 10) sound->ringCollected(2, 5);
        if (f == 15) sound->contact(10.0f);
        if (f == 20) sound->fell();
        if (f == 25) sound->screenShown(Screen::Won);
    });
    EXPECT_TRUE(sound->muted());
    // Exactly zero, not just below kSilence: the mute takes hold before the first frame is
    // rendered.
    EXPECT_EQ(0.0f, rms(muted, 0.0, 1.0));
    // The 20 frames with the key up make this a new press, so it toggles again.
    sound->muteKey(true);
    EXPECT_FALSE(sound->muted());
    const std::vector<float> heard = run(0.5, [&](int) { sound->rolling(8.0f, true); });
    EXPECT_GT(rms(heard, 0.25, 0.5), 0.05f);
}

// The player's effects volume scales every effect (the rolling loop and the one-shots)
// in proportion; none is silence; mute still silences what a volume lets through.
TEST_F(Mix, TheEffectsVolumeScalesEveryEffectAndMuteStaysAbove) {
    // Reopens the sound for each volume, so nothing from the previous measurement is left in the
    // mix.
    const auto level = [&](float volume) {
        open("PELK_Zorvel/Sounds/");
        sound->setVolumes(volume, 1.0f);
        const std::vector<float> mix = run(0.6, [&](int f) {
            sound->rolling(8.0f, true);
            if (f == 20) sound->fell();
        });
        // The fall starts in frame 20, at 0.333 s, so the first window ends just before it and the
        // second begins just after.
        return std::make_pair(rms(mix, 0.2, 0.33), rms(mix, 0.34, 0.6));  // rolling alone, then with the fall
    };
    const auto full = level(1.0f), half = level(0.5f), none = level(0.0f);
    // Fatal, because the rolling ratio below divides by this level.
    ASSERT_GT(full.first, 0.01f);
    EXPECT_NEAR(half.first / full.first, 0.5f, 0.05f) << "rolling";
    EXPECT_NEAR(half.second / full.second, 0.5f, 0.05f) << "rolling and the fall";
    EXPECT_LT(none.first, kSilence);
    EXPECT_LT(none.second, kSilence);
    open("PELK_Zorvel/Sounds/");
    sound->setVolumes(0.5f, 1.0f);
    sound->toggleMute();
    EXPECT_EQ(0.0f, rms(run(0.5, [&](int) { sound->rolling(8.0f, true); }), 0.0, 0.5));
}

TEST_F(Mix, AnUnusableFileSilencesOnlyItsOwnSoundWithOneLineNamingIt) {
    // mkdtemp writes the final name over the X's, so this must be a writable array, and folder
    // points into it.
    char pattern[] = "/tmp/zorvel-sounds-XXXXXX";
    const char* folder = mkdtemp(pattern);
    ASSERT_NE(nullptr, folder);
    const std::string sounds = std::string(folder) + "/Sounds/";
    std::filesystem::copy("PELK_Zorvel/Sounds", sounds);
    std::filesystem::remove(sounds + "impact.wav");
    // The temporary stream closes at the end of the statement, so the content is written before
    // open() reads the folder.
    std::ofstream(sounds + "chime.wav", std::ios::binary) << "garbage, not a sound";
    std::filesystem::resize_file(sounds + "fall.wav", 5000);
    open(sounds);
    ASSERT_NE(nullptr, sound);
    std::istringstream lines(messages);
    std::string line;
    std::vector<std::string> said;
    while (std::getline(lines, line)) said.push_back(line);
    // Fatal, because the checks below index three entries. They also fix the order of the
    // messages: chime, impact, fall.
    ASSERT_EQ(3u, said.size()) << messages;
    EXPECT_NE(std::string::npos, said[0].find("chime.wav")) << said[0];
    EXPECT_NE(std::string::npos, said[1].find("impact.wav")) << said[1];
    EXPECT_NE(std::string::npos, said[2].find("fall.wav")) << said[2];

    const std::vector<float> broken = run(1.0, [&](int f) {
        if (f == 0) sound->ringCollected(0, 3);
        if (f == 1) sound->contact(10.0f);
        if (f == 2) sound->fell();
    });
    EXPECT_LT(rms(broken, 0.0, 1.0), kSilence);
    // Lost uses none of the three damaged files, so its jingle must still play.
    const std::vector<float> working = run(0.5, [&](int) { sound->screenShown(Screen::Lost); });
    EXPECT_GT(rms(working, 0.0, 0.5), 0.05f);
    // The sound is destroyed before its folder is deleted.
    sound.reset();
    test::removeTree(folder);
}

TEST(GameAudio, WithoutADeviceRunsSilentlyAndSaysSoInOneLine) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pelk::platform::ConsoleLog errors(pelk::platform::ConsoleLog::Stream::Errors);
    std::unique_ptr<audio::SoundEvents> sound = audio::openGameAudio(pelk::testConsole(), errors);
    // Both captures end before the first assertion, so a failure message reaches the real console.
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ("", out);
    // Both outcomes are valid, depending on the machine. The exact comparisons also catch lines
    // printed by a library.
    if (sound->hasOutput()) {
        EXPECT_EQ("", err);
    } else {
        EXPECT_EQ("No audio device: the game runs without sound.\n", err) << "OpenAL or ALSA wrote to the console";
    }
    // Every event is taken either way (muted first: a machine with speakers stays quiet).
    sound->toggleMute();
    EXPECT_TRUE(sound->muted());
    sound->raceStarted();
    sound->rolling(3.0f, true);
    sound->update(1.0f / 60.0f);
}

}  // namespace
}  // namespace pelk
