// The desktop icon in packaging/: what menus need of it, and that zorvel-imagegen
// re-creates it byte for byte.
#include "scene/Texture.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace pelk {
namespace {

const std::string kIcon = ZORVEL_SOURCE_DIR "/packaging/zorvel.png";

// A missing file gives an empty string, the same as an empty file, so a caller comparing two files
// must rule that out.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DesktopIcon, IsA256SquareOnAClearBackground) {
    int width = 0, height = 0;
    const std::unique_ptr<unsigned char[]> pixels = loadImageRGBA(kIcon, width, height);
    ASSERT_NE(pixels, nullptr);
    // The size the icon theme folder (hicolor/256x256) promises.
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    // Four bytes a pixel, row by row, with alpha last: in a 256 wide image the pixel (255, 0) has
    // its alpha at 255 * 4 + 3 = 1023.
    auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of corner picks left or right, the high bit top or bottom: 2 is the bottom
        // left.
        const int x = corner % 2 ? width - 1 : 0, y = corner / 2 ? height - 1 : 0;
        EXPECT_EQ(alpha(x, y), 0) << "corner " << x << ", " << y;
    }
    EXPECT_EQ(alpha(width / 2, height / 2), 255);
}

TEST(DesktopIcon, GeneratorRecreatesTheCommittedIcon) {
    const std::string generator = ZORVEL_IMAGEGEN;
    ASSERT_FALSE(generator.empty()) << "zorvel-imagegen is not built: configure with -DZORVEL_TOOLS=ON";
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
    char pattern[] = "/tmp/zorvel-icon-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string out = std::string(made) + "/zorvel.png";
    const test::ProcessResult run = test::runProcess({generator, "--icon", out}, made, 60.0);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::string bytes = fileBytes(out);
    // Keeps two unreadable files from passing as equal below.
    EXPECT_FALSE(bytes.empty());
    // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both images' bytes on a
    // difference.
    EXPECT_TRUE(bytes == fileBytes(kIcon)) << "differs from " << kIcon;
    test::removeTree(made);
}

}  // namespace
}  // namespace pelk
