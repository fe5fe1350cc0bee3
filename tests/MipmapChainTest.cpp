// The mipmap chain Texture builds itself instead of calling glGenerateMipmap:
// level sizes down to 1 x 1 for any picture size, rounded 2 x 2 means, and a
// texture whose levels follow the driver's own glGenerateMipmap.
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pelk {
namespace {

// Every channel of every texel different, so a swapped channel, row or column shows.
std::vector<unsigned char> pattern(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(17 * x + 3 * y);
            p[1] = static_cast<unsigned char>(200 - 9 * y - x);
            p[2] = static_cast<unsigned char>((x * y * 29) % 256);
            p[3] = static_cast<unsigned char>(255 - 11 * x);
        }
    }
    return pixels;
}

struct ChainCase {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> sizes;  // levels 1, 2, ...
};

class MipmapChainSizes : public testing::TestWithParam<ChainCase> {};

TEST_P(MipmapChainSizes, HalveEachSideDownToOneByOne) {
    const ChainCase& c = GetParam();
    const std::vector<unsigned char> pixels = pattern(c.width, c.height);
    const std::vector<MipmapLevel> chain = buildMipmapChain(c.width, c.height, pixels.empty() ? nullptr : pixels.data());
    ASSERT_EQ(c.sizes.size(), chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(c.sizes[i].first, chain[i].width) << "level " << i + 1;
        EXPECT_EQ(c.sizes[i].second, chain[i].height) << "level " << i + 1;
        EXPECT_EQ(static_cast<size_t>(chain[i].width) * chain[i].height * 4, chain[i].pixels.size());
    }
}

INSTANTIATE_TEST_SUITE_P(MipmapChain, MipmapChainSizes,
                         testing::Values(ChainCase{"Square", 4, 4, {{2, 2}, {1, 1}}},
                                         ChainCase{"OddSides", 5, 3, {{2, 1}, {1, 1}}},
                                         ChainCase{"OneColumn", 1, 4, {{1, 2}, {1, 1}}},
                                         ChainCase{"Wide", 8, 2, {{4, 1}, {2, 1}, {1, 1}}},
                                         ChainCase{"SingleTexel", 1, 1, {}},
                                         ChainCase{"Empty", 0, 0, {}}),
                         [](const testing::TestParamInfo<ChainCase>& testCase) { return testCase.param.name; });

TEST(MipmapChain, TexelsAreRoundedMeansOfTwoByTwoBlocks) {
    // 3 x 2, one channel of interest: the odd third column is left out.
    const unsigned char pixels[3 * 2 * 4] = {
        0, 10, 255, 1,  1, 20, 255, 2,  99, 99, 99, 99,  // bottom row
        1, 30, 254, 3,  0, 41, 254, 4,  99, 99, 99, 99,  // top row
    };
    const std::vector<MipmapLevel> chain = buildMipmapChain(3, 2, pixels);
    ASSERT_EQ(1u, chain.size());
    ASSERT_EQ(4u, chain[0].pixels.size());
    EXPECT_EQ(1, chain[0].pixels[0]);    // 2 / 4 = 0.5 rounds up
    EXPECT_EQ(25, chain[0].pixels[1]);   // 101 / 4 = 25.25
    EXPECT_EQ(255, chain[0].pixels[2]);  // 1018 / 4 = 254.5 rounds up
    EXPECT_EQ(3, chain[0].pixels[3]);    // 10 / 4 = 2.5 rounds up

    // A single column averages pairs of rows.
    const unsigned char column[1 * 2 * 4] = {10, 0, 0, 0, 21, 0, 0, 0};
    const std::vector<MipmapLevel> halved = buildMipmapChain(1, 2, column);
    ASSERT_EQ(1u, halved.size());
    EXPECT_EQ(16, halved[0].pixels[0]);  // (10 + 10 + 21 + 21) / 4 = 15.5
}

class MipmapChainTexture : public test::GlTest {};

// The texture's levels against the driver's own glGenerateMipmap of the same picture.
TEST_F(MipmapChainTexture, PowerOfTwoLevelsFollowGlGenerateMipmap) {
    const int width = 16;
    const int height = 8;
    const std::vector<unsigned char> rgba = pattern(width, height);

    char folderPattern[] = "/tmp/zorvel-mipmaps-XXXXXX";
    const char* folder = mkdtemp(folderPattern);
    ASSERT_NE(nullptr, folder);
    const std::string path = std::string(folder) + "/pattern.png";
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 32);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            line[x * 4 + FI_RGBA_RED] = p[0];
            line[x * 4 + FI_RGBA_GREEN] = p[1];
            line[x * 4 + FI_RGBA_BLUE] = p[2];
            line[x * 4 + FI_RGBA_ALPHA] = p[3];
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
    FreeImage_Unload(bitmap);

    TextureRegistry textures;
    Texture texture(path, textures, pelk::testConsole());
    test::removeTree(folder);

    GLuint reference = 0;
    glGenTextures(1, &reference);
    glBindTexture(GL_TEXTURE_2D, reference);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);

    int levels = 0;
    for (GLint level = 0;; ++level) {
        GLint w = 0;
        GLint h = 0;
        glBindTexture(GL_TEXTURE_2D, reference);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0) break;
        ++levels;
        std::vector<unsigned char> expected(static_cast<size_t>(w) * h * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, expected.data());

        glBindTexture(GL_TEXTURE_2D, texture.handle());
        GLint ownW = 0;
        GLint ownH = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &ownW);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &ownH);
        ASSERT_EQ(w, ownW) << "level " << level;
        ASSERT_EQ(h, ownH) << "level " << level;
        std::vector<unsigned char> actual(expected.size());
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, actual.data());
        // llvmpipe's blit rounds each level up by up to one step; ours takes the
        // rounded mean, so the two drift apart by at most one step per level.
        for (size_t i = 0; i < actual.size(); ++i) {
            ASSERT_NEAR(expected[i], actual[i], level) << "level " << level << " byte " << i;
        }
    }
    EXPECT_EQ(5, levels);  // 16 x 8 down to 1 x 1
    glDeleteTextures(1, &reference);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
}  // namespace pelk
