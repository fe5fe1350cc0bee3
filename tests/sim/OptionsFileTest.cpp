// The player's options file: what is saved reads back the same, and a broken, foreign
// or misplaced file gives the defaults for what it could not give, in one line.
#include "game/options/OptionsFile.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TempFolderTest.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace pelk {
namespace {

// Writes a file or a folder where OptionsFile will look, then compares the whole Options that load
// returns, so a wrong fallback in one field cannot hide behind the others. What is printed is
// captured too, because the number of lines said is part of what load and save promise.
class OptionsFileTest : public test::TempFolderTest {
protected:
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // load opens it. Binary mode and the string's own length carry zero bytes and line ends
    // through unchanged.
    void put(const std::string& name, const std::string& text) { std::ofstream(at(name), std::ios::binary) << text; }
    // Counts line ends, so words printed without a closing newline count as 0 lines.
    static int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
};

// The fields that the broken files below lose all hold something other than their default here, so
// a lost value shows as a difference. 0.25, 2.5 and 0 are exact in binary, which keeps rounding
// out of the comparison.
Options chosen() {
    Options o;
    o.effectsVolume = 0.25f;
    o.musicVolume = 0.0f;
    o.mouseSensitivity = 2.5f;
    o.invertVerticalLook = true;
    o.camera = Options::Camera::Follow;
    o.putBackAfterFall = true;
    o.windowWidth = 1024;
    o.windowHeight = 768;
    o.fullScreen = Options::FullScreen::No;
    o.bloom = Options::Bloom::Half;
    o.shadows = Options::Shadows::Off;
    o.frameRate = Options::FrameRate::Cap30;
    return o;
}

TEST_F(OptionsFileTest, WhatIsSavedReadsBackTheSameAndSilently) {
    const std::string path = at("deeper/zorvel/options");  // the folders are made
    OptionsFile file(path);
    ASSERT_TRUE(file.save(chosen()));
    // Capturing starts after the save, so the silence checked below is that of load.
    test::CoutCapture out;
    EXPECT_EQ(file.load(), chosen());
    EXPECT_EQ(out.text(), "");
    // rfind from position 0 can match only at the very start: 0 means the file begins with the
    // header, anything else gives npos.
    EXPECT_EQ(slurp(path).rfind(OptionsFile::header, 0), 0u);

    // The second save goes over the first file; anything left of the chosen options would make
    // this load differ from the defaults.
    ASSERT_TRUE(file.save(Options{}));
    EXPECT_EQ(file.load(), Options{});
}

TEST_F(OptionsFileTest, NoFileIsTheDefaultsWithoutAWord) {
    test::CoutCapture out;
    // A missing file is silent, unlike an empty one, which gives the same defaults but has to
    // print a line (first case of the next test).
    EXPECT_EQ(OptionsFile(at("options")).load(), Options{});
    EXPECT_EQ(out.text(), "");
}

TEST_F(OptionsFileTest, ABrokenFileGivesTheDefaultsForWhatItCannotGiveInOneLine) {
    const std::string good = OptionsFile::text(chosen());
    // What the broken file still gives: the chosen options, less what is named broken.
    Options noEffects = chosen();
    // The defaults are written out as numbers and names rather than taken from Options{}, so
    // changing a default fails here too.
    noEffects.effectsVolume = 1.0f;
    Options noSensitivity = chosen();
    noSensitivity.mouseSensitivity = 1.0f;
    Options noWidth = chosen();
    // Width and height fall back separately: a bad width gives 1680 beside the chosen height of
    // 768.
    noWidth.windowWidth = 1680;
    Options noCamera = chosen();
    noCamera.camera = Options::Camera::Fixed;
    Options noInvert = chosen();
    noInvert.invertVerticalLook = false;
    Options noBloom = chosen();
    noBloom.bloom = Options::Bloom::Full;
    Options noShadows = chosen();
    noShadows.shadows = Options::Shadows::Full;
    Options noFrameRate = chosen();
    noFrameRate.frameRate = Options::FrameRate::VSync;
    const std::string header = std::string(OptionsFile::header) + "\n";
    // Cuts from the key to the end of its line, newline included, so the start of a key is enough,
    // as in "invert vertical". The key must be in the text, and its first match must be in the
    // line meant. The cases then append the broken line at the end, so the order of keys must not
    // matter to the reader.
    const auto without = [&good](const std::string& key) {
        const std::size_t at = good.find(key);
        return good.substr(0, at) + good.substr(good.find('\n', at) + 1);
    };
    // A wrong first line costs every option, a bad value costs only its own, and an unknown key or
    // a line without = costs none, yet each case is reported. The binary texts are built with an
    // explicit length because they start with a zero byte: without it the string would end there
    // and nothing of the junk would be tested.
    const struct {
        const char* name;
        std::string text;
        Options expected;
    } cases[] = {
        {"empty", "", Options{}},
        {"another program's file", "[settings]\nvolume=3\n", Options{}},
        {"a later version", "zorvel-options 2\n" + good.substr(header.size()), Options{}},
        {"binary junk", std::string("\0\xff\x01zorvel-options 1\n\x80\x81", 22), Options{}},
        {"binary junk after the header", header + std::string("\0\xff=\x01\n", 5) + good.substr(header.size()),
         chosen()},
        {"a volume that is no number", without("effects volume") + "effects volume = loud\n", noEffects},
        {"a volume with a decimal comma", without("effects volume") + "effects volume = 0,5\n", noEffects},
        {"a volume above 1", without("effects volume") + "effects volume = 1.5\n", noEffects},
        {"a negative volume", without("effects volume") + "effects volume = -0.1\n", noEffects},
        {"a sensitivity of nan", without("mouse sensitivity") + "mouse sensitivity = nan\n", noSensitivity},
        {"a sensitivity of 0", without("mouse sensitivity") + "mouse sensitivity = 0\n", noSensitivity},
        {"a tiny window", without("window width") + "window width = 12\n", noWidth},
        {"a width beyond int", without("window width") + "window width = 99999999999\n", noWidth},
        {"a width with words after", without("window width") + "window width = 800 px\n", noWidth},
        {"an unknown camera", without("camera") + "camera = orbit\n", noCamera},
        {"true for yes", without("invert vertical") + "invert vertical look = true\n", noInvert},
        {"a bloom not offered", without("bloom") + "bloom = quarter\n", noBloom},
        {"shadows in capitals", without("shadows") + "shadows = OFF\n", noShadows},
        {"a frame rate not offered", without("frame rate") + "frame rate = 45\n", noFrameRate},
        {"an unknown key", good + "key repeat = 3\n", chosen()},
        {"a line without =", good + "hello\n", chosen()},
    };
    for (const auto& c : cases) {
        put("options", c.text);
        // A new capture for each case, so the count of 1 belongs to this load alone.
        test::CoutCapture out;
        EXPECT_EQ(OptionsFile(at("options")).load(), c.expected) << c.name;
        EXPECT_EQ(lines(out.text()), 1) << c.name << ": " << out.text();
        EXPECT_NE(out.text().find(at("options")), std::string::npos) << c.name << ": the line names the file";
    }
}

TEST_F(OptionsFileTest, AFolderInThePlaceOfTheFileIsSaidAndNeitherReadNorWritten) {
    ASSERT_EQ(mkdir(at("options").c_str(), 0755), 0);
    OptionsFile file(at("options"));
    {
        // The block ends this capture before the next one begins, so load and save are each held
        // to a line of their own.
        test::CoutCapture out;
        EXPECT_EQ(file.load(), Options{});
        EXPECT_EQ(lines(out.text()), 1) << out.text();
    }
    test::CoutCapture out;
    EXPECT_FALSE(file.save(chosen()));
    EXPECT_EQ(lines(out.text()), 1) << out.text();
    struct stat info {};
    ASSERT_EQ(stat(at("options").c_str(), &info), 0);
    // The refused save must also leave the folder standing, not put a file in its place.
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(OptionsPath, InstalledUsesTheConfigFolderAndTheStagedRunItsData) {
    // The variables' values are passed in as arguments, so the machine's own environment plays no
    // part. When installed, xdg counts only if it is an absolute path; unset, empty and relative
    // all fall back to .config under home, and without a home the data folder is used.
    const struct {
        bool installed;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {false, "/cfg", "/home/p", "PELK_Zorvel/options"},
        {true, "/cfg", "/home/p", "/cfg/zorvel/options"},
        {true, nullptr, "/home/p", "/home/p/.config/zorvel/options"},
        {true, "", "/home/p", "/home/p/.config/zorvel/options"},
        {true, "relative", "/home/p", "/home/p/.config/zorvel/options"},
        {true, nullptr, nullptr, "PELK_Zorvel/options"},
    };
    for (const auto& c : cases) {
        // A null pointer must not be streamed as text, so the message replaces it with a word.
        EXPECT_EQ(OptionsFile::pathFor(c.installed, c.xdg, c.home, "PELK_Zorvel"), c.expected)
            << c.installed << " " << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace pelk

namespace pelk {
namespace {

// A size the file allows but no screen holds is shrunk, keeping its shape, to at most two
// screens a side; what fits is left as asked.
TEST(WindowBound, TheWindowIsAtMostTwoScreensASideKeepingItsShape) {
    // The tighter side decides: 16384 x 16384 on 1680 x 1050 may be 3360 x 2100, so both sides
    // become 2100. For 16384 x 1024 the width shrinks to 3360, which would take the height to 210;
    // 320 is expected, so there a lower limit wins over the shape. A screen of 0 x 0 sets no
    // bound.
    const struct {
        WindowSize asked, screen, opened;
    } cases[] = {
        {{16384, 16384}, {1680, 1050}, {2100, 2100}},
        {{8192, 8192}, {1920, 1080}, {2160, 2160}},
        {{16384, 1024}, {1680, 1050}, {3360, 320}},
        {{3360, 2100}, {1680, 1050}, {3360, 2100}},
        {{1680, 1050}, {1680, 1050}, {1680, 1050}},
        {{2560, 1600}, {1024, 768}, {2048, 1280}},
        {{16384, 16384}, {0, 0}, {16384, 16384}},
    };
    for (const auto& c : cases) {
        const WindowSize opened = Options::fitToScreen(c.asked, c.screen);
        EXPECT_EQ(opened.width, c.opened.width) << c.asked.width << " x " << c.asked.height;
        EXPECT_EQ(opened.height, c.opened.height) << c.asked.width << " x " << c.asked.height;
    }
    // What the options file may hold at most is read, and bounded only when opened.
    Options read;
    std::string why;
    // parse works on text alone, so no file is needed; the assert stops the test before values
    // from a refused text are compared.
    ASSERT_TRUE(OptionsFile::parse("zorvel-options 1\nwindow width = 16384\nwindow height = 16384\n", read, why));
    EXPECT_EQ(read.windowWidth, 16384);
    EXPECT_TRUE(why.empty()) << why;
}

}  // namespace
}  // namespace pelk
