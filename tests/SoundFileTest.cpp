// Decoding the sound files: every shipped sound is usable (the rolling loop
// without a seam), and a missing, empty, truncated or garbage file gives no
// samples and a reason that names it.
#include "audio/OpenALSound.h"
#include "audio/SoundFile.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace pelk {
namespace {

// The path is relative, so these tests pass only when run from the folder that holds PELK_Zorvel.
const std::string kSounds = "PELK_Zorvel/Sounds/";

// A file that cannot be opened gives an empty string, not an error, so callers must check the size
// themselves.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SoundFile, EveryShippedSoundDecodes) {
    for (const char* name : audio::OpenALSound::kFileNames) {
        SCOPED_TRACE(name);
        const audio::SoundFile file(kSounds + name);
        ASSERT_TRUE(file.ok()) << file.error();
        EXPECT_EQ(22050, file.sampleRate());
        // The quotient is a playing time as long as each sample is one moment of sound. At 22050
        // Hz the limits below mean more than 6615 and fewer than 44100 samples.
        const double seconds = static_cast<double>(file.samples().size()) / file.sampleRate();
        EXPECT_GT(seconds, 0.3);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        // The peak is taken in int because -32768 has no positive 16-bit counterpart; here it
        // counts as 32768 and fails the upper limit.
        for (std::int16_t s : file.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 10000) << "too quiet";
        EXPECT_LT(peak, 32000) << "clipped";
    }
}

TEST(SoundFile, RollingLoopJoinsItsEndToItsStartWithoutAStep) {
    const audio::SoundFile loop(kSounds + "roll.wav");
    ASSERT_TRUE(loop.ok()) << loop.error();
    const std::vector<std::int16_t>& s = loop.samples();
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // The jump from the last sample back to the first is no bigger than the loop's own steps.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // A silent or constant loop would pass the comparison above as 0 <= 0, so some movement is
    // required as well.
    EXPECT_GT(largestStep, 0);
}

class BrokenSoundFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zorvel-sounds-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(nullptr, made);
        folder = std::string(made) + "/";
        write("empty.wav", "");
        // The explicit length of 24 keeps the zero byte and the one after it; without it the
        // string would end at the zero.
        write("garbage.wav", std::string("\x7f\x01 not a sound at all \x00\xff", 24) + std::string(4000, '\x5a'));
        write("text.wav", "RIFF but then only words\n");
        const std::string chime = fileBytes(kSounds + "chime.wav");
        // substr returns the whole string when it is shorter than the cut, so a small or unread
        // chime would leave truncated.wav complete.
        ASSERT_GT(chime.size(), 20000u);
        write("header-only.wav", chime.substr(0, 44));
        write("truncated.wav", chime.substr(0, 10000));
        write("no-data-chunk.wav", chime.substr(0, 36));
    }
    void TearDown() override { test::removeTree(folder); }

    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before a test opens the file.
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }

    std::string folder;
};

TEST_F(BrokenSoundFile, GivesNoSamplesAndAReasonNamingTheFile) {
    // SetUp never writes missing.wav, which makes it the case of a file that cannot be opened.
    const char* const names[] = {"missing.wav",     "empty.wav",     "garbage.wav",      "text.wav",
                                 "header-only.wav", "truncated.wav", "no-data-chunk.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const audio::SoundFile file(folder + name);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.samples().empty());
        EXPECT_NE(std::string::npos, file.error().find(folder + name)) << file.error();
    }
}

}  // namespace
}  // namespace pelk
