// The ghost and the sounds: a FIFO or device in place of a file never blocks start-up
// and is refused in one line; a ghost is never saved onto one; a sound that would
// decode to too much is refused, and NaN samples play as silence.
#include "audio/SoundFile.h"
#include "ghost/Ghost.h"
#include "ghost/GhostFile.h"
#include "tests/support/TempFolderTest.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelk {
namespace {

using DataFolder = test::TempFolderTest;

// Runs body in a child that is killed after two seconds: true when it returned in time.
bool endsInTime(const std::function<bool()>& body) {
    // body runs in a forked copy of the process, so nothing it changes reaches the parent, and a
    // failed expectation inside it would go uncounted. Its verdict has to travel as the exit
    // status.
    const pid_t child = fork();
    if (child == 0) {
        // The default action of SIGALRM ends the child even while it is blocked in open or read.
        alarm(2);
        // _exit skips the exit handlers and stream buffers inherited from the parent, and keeps
        // the child from going on with the rest of the tests.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by the alarm did not exit by itself, so WIFEXITED is false and a timeout
    // counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string printedBy(const std::function<void()>& body) {
    std::ostringstream captured;
    // Only text sent through std::cout is captured. The old buffer has to return before captured
    // goes out of scope.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    body();
    std::cout.rdbuf(old);
    return captured.str();
}

using SpecialDataFile = DataFolder;

TEST_F(SpecialDataFile, AFifoOrDeviceInPlaceOfAGhostOrSoundIsRefusedWithoutBlocking) {
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0);
    // A link reaches a character device without the rights mknod needs. Reading /dev/zero never
    // comes to an end, while a plain open of a FIFO for reading waits for a writer.
    ASSERT_EQ(symlink("/dev/zero", at("zero").c_str()), 0);
    for (const char* name : {"fifo", "zero"}) {
        SCOPED_TRACE(name);
        const std::string path = at(name);
        EXPECT_TRUE(endsInTime([&] {
            ghost::GhostRun run;
            std::string line;
            const std::string said =
                printedBy([&] { line = ghost::readGhostFile(path, 1, run, pelk::testConsole()) ? "read" : ""; });
            // The child can hand back only pass or fail, so it echoes the message for the test
            // log.
            std::cerr << said;
            // rfind at position 0 tests the prefix; a first newline at the last character means
            // exactly one line.
            return line.empty() && said.rfind("Ghost " + path + " not used: ", 0) == 0 &&
                   said.find("not a regular file") != std::string::npos && said.find('\n') == said.size() - 1;
        }));
        EXPECT_TRUE(endsInTime([&] {
            const audio::SoundFile sound(path);
            std::cerr << sound.error() << "\n";
            return !sound.ok() && sound.error() == path + ": " + (std::string(name) == "fifo" ? "a FIFO" : "a character device") +
                                                      ", not a regular file";
        }));
    }
}

TEST_F(SpecialDataFile, ANewBestIsNotSavedOntoADeviceAndSaysWhy) {
    // Writing through this link would succeed and lose the ghost, so the refusal must come from
    // the kind of the target, not from a failed write.
    ASSERT_EQ(symlink("/dev/null", at("1.ghost").c_str()), 0);
    ghost::Ghost ghost(pelk::testConsole(), at("1.ghost"));
    ghost.startRace(7, 0);
    for (std::uint32_t t = 0; t < 1000; t += 100) ghost.recordFrame(t, glm::mat4(1.0f));
    bool written = true;
    const std::string said = printedBy([&] { written = ghost.finishRace(1000, glm::mat4(1.0f), true); });
    EXPECT_FALSE(written);
    EXPECT_EQ(said, "Ghost " + at("1.ghost") + " could not be saved: it is a link to /dev/null (a character device), not a regular file: left as it is\n");
    struct stat info {};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A WAV of float samples written with libsndfile.
void writeFloatWav(const std::string& path, int channels, int rate, const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    // Float samples let NaN and infinity reach the file; integer samples could not hold them.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // libsndfile counts frames here, one sample per channel: 8000 floats in stereo are 4000
    // frames.
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
    sf_close(file);
}

using BoundedSound = DataFolder;

TEST_F(BoundedSound, WhatWouldDecodeToTooMuchIsRefusedInOneLine) {
    // Each refused case breaks one limit only, so the reason is unambiguous. The length limit is
    // inclusive: at 8000 Hz, 10.0 s is 80000 frames and plays, 10.5 s is 84000 and does not.
    const struct {
        const char* name;
        int channels;
        int rate;
        double seconds;
        const char* why;  // empty: plays
    } cases[] = {
        {"stereo.wav", 2, 44100, 0.5, ""},
        {"long-enough.wav", 1, 8000, 10.0, ""},
        {"three-channels.wav", 3, 22050, 0.1, "3 channels, at most 2"},
        {"eight-channels.wav", 8, 22050, 0.1, "8 channels, at most 2"},
        {"96-kHz.wav", 1, 96000, 0.1, "96000 Hz, 8000 to 48000"},
        {"192-kHz.wav", 2, 192000, 0.1, "192000 Hz, 8000 to 48000"},
        {"too-long.wav", 1, 8000, 10.5, "longer than 10 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t frames = static_cast<std::size_t>(c.seconds * c.rate);
        writeFloatWav(at(c.name), c.channels, c.rate, std::vector<float>(frames * c.channels, 0.25f));
        const audio::SoundFile sound(at(c.name));
        if (*c.why == '\0') {
            EXPECT_TRUE(sound.ok()) << sound.error();
            // One sample per frame whatever the channels: stereo.wav goes in as 44100 floats and
            // comes out as 22050 samples.
            EXPECT_EQ(sound.samples().size(), frames);
        } else {
            EXPECT_FALSE(sound.ok());
            EXPECT_EQ(sound.error(), at(c.name) + ": unusable format (" + c.why + ")");
        }
    }
}

TEST_F(BoundedSound, NotANumberPlaysAsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> samples;
    for (int i = 0; i < 4000; ++i) {
        // The left channel cycles through NaN, +inf and -inf, the right alternates NaN and 0.5.
        // Frame 1 is +inf with 0.5, so the whole frame has to be silent even when one channel
        // holds a usable value.
        samples.push_back(i % 3 == 0 ? nan : (i % 3 == 1 ? inf : -inf));
        samples.push_back(i % 2 ? 0.5f : nan);
    }
    writeFloatWav(at("nan.wav"), 2, 22050, samples);
    const audio::SoundFile sound(at("nan.wav"));
    ASSERT_TRUE(sound.ok()) << sound.error();
    ASSERT_EQ(sound.samples().size(), 4000u);
    for (std::int16_t s : sound.samples()) ASSERT_EQ(s, 0);
}

}  // namespace
}  // namespace pelk
