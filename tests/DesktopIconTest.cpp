// The desktop icons in packaging/ (256 pixels, and 48, 64 and 128 in icons/): what menus
// need of each, and that zorvel-imagegen re-creates each byte for byte.
#include "scene/Texture.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pelk {
namespace {

// Loads the committed pictures, checks their dimensions, clear corners and solid centre, then runs
// the generator program at the same sizes and compares its output with the committed bytes. Both
// tests walk one table, so an entry added there is covered by both. The generator writes into a
// fresh temporary folder, which is removed at the end.
struct Icon {
    std::string path;
    int size;
};

const Icon kIcons[] = {
    {ZORVEL_SOURCE_DIR "/packaging/zorvel.png", 256},
    {ZORVEL_SOURCE_DIR "/packaging/icons/zorvel-48.png", 48},
    {ZORVEL_SOURCE_DIR "/packaging/icons/zorvel-64.png", 64},
    {ZORVEL_SOURCE_DIR "/packaging/icons/zorvel-128.png", 128},
};

// A file that cannot be opened yields an empty string, not an error, which is why the caller also
// checks the generated bytes for emptiness.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DesktopIcon, EachIsASquareOfItsSizeOnAClearBackground) {
    for (const Icon& icon : kIcons) {
        SCOPED_TRACE(icon.path);
        int width = 0, height = 0;
        const std::unique_ptr<unsigned char[]> pixels = loadImageRGBA(icon.path, width, height, pelk::testConsole());
        ASSERT_NE(pixels, nullptr);
        // The size the icon theme folder (hicolor/SIZExSIZE) promises.
        EXPECT_EQ(width, icon.size);
        EXPECT_EQ(height, icon.size);
        // Four bytes per pixel, alpha last: at width 48 the pixel (47, 47) has its alpha at (47 *
        // 48 + 47) * 4 + 3 = 9215, the last byte of 9216.
        auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
        for (int corner = 0; corner < 4; ++corner) {
            // The low bit of corner picks the column and the high bit the row: corner 2 is x = 0,
            // y = height - 1.
            const int x = corner % 2 ? width - 1 : 0, y = corner / 2 ? height - 1 : 0;
            EXPECT_EQ(alpha(x, y), 0) << "corner " << x << ", " << y;
        }
        EXPECT_EQ(alpha(width / 2, height / 2), 255);
    }
}

TEST(DesktopIcon, GeneratorRecreatesEachCommittedIcon) {
    const std::string generator = ZORVEL_IMAGEGEN;
    ASSERT_FALSE(generator.empty()) << "zorvel-imagegen is not built: configure with -DZORVEL_TOOLS=ON";
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
    char pattern[] = "/tmp/zorvel-icon-XXXXXX";
    // mkdtemp fills in the X characters in place and returns the same array, so the pattern must
    // be writable and outlive made.
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    for (const Icon& icon : kIcons) {
        SCOPED_TRACE(icon.path);
        const std::string out = std::string(made) + "/zorvel.png";
        const test::ProcessResult run =
            test::runProcess({generator, "--icon", out, std::to_string(icon.size)}, made, 60.0);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const std::string bytes = fileBytes(out);
        EXPECT_FALSE(bytes.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print the binary contents.
        EXPECT_TRUE(bytes == fileBytes(icon.path)) << "differs";
    }
    // The size alone given wrongly writes nothing.
    const test::ProcessResult tiny = test::runProcess({generator, "--icon", std::string(made) + "/tiny.png", "4"}, made, 60.0);
    EXPECT_EQ(tiny.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(std::string(made) + "/tiny.png"));
    test::removeTree(made);
}

}  // namespace
}  // namespace pelk
