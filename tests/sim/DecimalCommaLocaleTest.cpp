// Numbers in data files read the same under a process locale whose decimal point is a
// comma (a German desktop, say): the track file and the meshes were written with dots.
// The locale is compiled from the system's sources into a scratch folder, so the test
// does not depend on which locales the machine has generated.
#include "platform/CNumber.h"
#include "scene/TextScanner.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

class DecimalCommaLocaleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/zorvel-locale-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // localedef warns (and may exit 1) about harmless things; success is the locale loading.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1; true";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() {
        if (!folder.empty()) {
            EXPECT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
        }
    }

    void SetUp() override {
        const char* before = std::getenv("LOCPATH");
        hadLocPath = before != nullptr;
        if (hadLocPath) savedLocPath = before;
        ASSERT_EQ(setenv("LOCPATH", folder.c_str(), 1), 0);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "could not compile or load the de_DE locale (the locales package provides its source)";
        // The locale really reads a comma: plain strtof stops at the dot.
        ASSERT_EQ(std::strtof("1.5", nullptr), 1.0f);
        ASSERT_EQ(std::strtof("1,5", nullptr), 1.5f);
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        if (hadLocPath) setenv("LOCPATH", savedLocPath.c_str(), 1);
        else unsetenv("LOCPATH");
    }

    static std::string folder;
    bool hadLocPath = false;
    std::string savedLocPath;
};

std::string DecimalCommaLocaleTest::folder;

TEST_F(DecimalCommaLocaleTest, NumbersInDataFilesStillReadWithADot) {
    char* end = nullptr;
    const char* text = "-12.625e1 rest";
    EXPECT_EQ(pelk::platform::strtofC(text, &end), -126.25f);
    EXPECT_EQ(std::string(end), " rest");

    float value = 0.0f;
    pelk::scene::TextScanner scanner("0.75");
    ASSERT_TRUE(scanner.readFloat(value));
    EXPECT_EQ(value, 0.75f);

    pelk::TrackFileData data;
    pelk::parseTrack("Writing this to a file.\nring 1 0 0 0 0 1 0 0 0 0 1 0 1.5 2.25 -3.5 1\nbesttime 12345.5\n",
                     data);
    ASSERT_EQ(data.records.size(), 1u);
    EXPECT_EQ(data.records[0].matrix[3][0], 1.5f);
    EXPECT_EQ(data.records[0].matrix[3][1], 2.25f);
    EXPECT_EQ(data.records[0].matrix[3][2], -3.5f);
    EXPECT_EQ(data.bestTime, 12345.5);
}

}  // namespace
