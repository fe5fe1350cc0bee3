// The graphics settings on the real race frame: the bloom at half resolution still
// glows where the full one does, with the bloom off the window shows exactly the sharp
// picture (and stays opaque), the shadows off only ever brighten, and a new window size
// keeps what was chosen. The defaults' own pixels are the race-frame tests'.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "effects/GaussBlur.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "tests/support/StagedGame.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelk {
namespace {

// RGBA, bottom row first.
using Pixels = std::vector<unsigned char>;

Pixels textureImage(GLuint texture, int width, int height) {
    Pixels rgba(static_cast<size_t>(width) * height * 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

Pixels scenePicture() {
    const auto& gaussBlur = test::SharedGameTest::shared().gaussBlur;
    return textureImage(gaussBlur->sceneTexture(), gaussBlur->width, gaussBlur->height);
}

// Pixels where b's colour is above a's by more than by in some channel.
int brighter(const Pixels& a, const Pixels& b, int by) {
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (b[i + c] > a[i + c] + by) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Colour channels of b below a's by more than by.
int darker(const Pixels& a, const Pixels& b, int by) { return brighter(b, a, by); }

double meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
    }
    return sum / static_cast<double>(a.size() / 4 * 3);
}

class GraphicsSettingsTest : public test::SharedGameTest {
protected:
    void SetUp() override {
        SharedGameTest::SetUp();
        if (HasFatalFailure()) return;
        controls->editor().editMode = false;
        controls->switches().wireframe = false;
        game->input.held.clear();
        controls->startRace(true);
        game->update(1.0 / 60.0);
    }
    // The shared game goes on with the defaults, whatever a test chose.
    void TearDown() override { chooseGraphics(Options{}); }

    // The race frame as it stands (nothing moves between two of them).
    void render() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderFrame();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    static void choose(Options::Bloom bloom, Options::Shadows shadows) {
        Options chosen;
        chosen.bloom = bloom;
        chosen.shadows = shadows;
        chooseGraphics(chosen);
    }
};

TEST_F(GraphicsSettingsTest, BloomOffShowsTheSharpPictureInTheWindowAndKeepsItOpaque) {
    render();
    const Pixels picture = scenePicture();
    const Pixels full = test::readWindow();
    ASSERT_GT(brighter(picture, full, 8), 1000) << "the defaults' glow, which the bloom off leaves out";

    choose(Options::Bloom::Off, Options::Shadows::Full);
    ASSERT_TRUE(gaussBlur->drawsIntoWindow());
    EXPECT_EQ(gaussBlur->sceneFramebuffer(), 0u) << "no scene target is kept";
    render();
    const Pixels off = test::readWindow();
    ASSERT_EQ(off.size(), picture.size());
    int otherColour = 0, seeThrough = 0;  // pixels
    for (size_t i = 0; i < off.size(); i += 4) {
        otherColour += off[i] != picture[i] || off[i + 1] != picture[i + 1] || off[i + 2] != picture[i + 2];
        seeThrough += off[i + 3] != 255;
    }
    // The window's blending rounds a few sparks' edges otherwise than the scene target's.
    EXPECT_LT(otherColour, static_cast<int>(off.size() / 4 / 500));
    EXPECT_LT(brighter(picture, off, 1) + darker(picture, off, 1), static_cast<int>(off.size() / 4 / 5000));
    EXPECT_EQ(seeThrough, 0) << "the scene's alpha reached the window";
}

// The defaults' composite: each window pixel is its own picture texel screen-blended with
// its own glow texel (twice as strong), as it always was.
TEST_F(GraphicsSettingsTest, TheFullBloomBlendsEachPixelWithItsOwnGlowTexel) {
    render();
    const Pixels picture = scenePicture();
    const Pixels glow = textureImage(gaussBlur->pingPongTexture(1), gaussBlur->blurWidth, gaussBlur->blurHeight);
    const Pixels window = test::readWindow();
    ASSERT_EQ(glow.size(), picture.size());
    int off = 0, farOff = 0, glowing = 0;
    for (size_t i = 0; i < window.size(); i += 4) {
        glowing += glow[i] > 4 || glow[i + 1] > 4 || glow[i + 2] > 4;
        for (size_t c = 0; c < 3; ++c) {
            const float p = picture[i + c] / 255.0f, g = std::min(1.0f, 2.0f * (glow[i + c] / 255.0f));
            const int expected = static_cast<int>(std::lround((1.0f - (1.0f - p) * (1.0f - g)) * 255.0f));
            const int difference = std::abs(expected - window[i + c]);
            off += difference > 0;
            farOff += difference > 1;
        }
    }
    EXPECT_GT(glowing, 1000) << "something glows";
    EXPECT_EQ(farOff, 0);
    EXPECT_LT(off, static_cast<int>(window.size() / 4 / 1000)) << "more than rounding";
}

TEST_F(GraphicsSettingsTest, HalfResolutionBloomGlowsWhereTheFullOneDoes) {
    render();
    const Pixels picture = scenePicture();
    const Pixels full = test::readWindow();
    choose(Options::Bloom::Half, Options::Shadows::Full);
    EXPECT_EQ(gaussBlur->blurWidth, 840);
    EXPECT_EQ(gaussBlur->blurHeight, 525);
    render();
    const Pixels half = test::readWindow();
    EXPECT_EQ(meanDifference(picture, scenePicture()), 0.0) << "the sharp picture is the same";
    const int fullGlow = brighter(picture, full, 8), halfGlow = brighter(picture, half, 8);
    EXPECT_GT(halfGlow, fullGlow / 2);
    EXPECT_LT(halfGlow, fullGlow * 2);
    EXPECT_LT(meanDifference(full, half), 1.5);
}

TEST_F(GraphicsSettingsTest, ShadowsHalfOrOffDrawAMapOfTheirSizeAndOffOnlyBrightens) {
    const struct {
        Options::Shadows shadows;
        int mapSize;
    } cases[] = {{Options::Shadows::Full, 2048}, {Options::Shadows::Half, 1024}, {Options::Shadows::Off, 1}};
    std::vector<Pixels> pictures;
    for (const auto& c : cases) {
        choose(Options::Bloom::Full, c.shadows);
        GLint size = 0;
        glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size);
        EXPECT_EQ(size, c.mapSize);
        EXPECT_EQ(shadowMap->mapSize(), c.mapSize);
        render();
        pictures.push_back(scenePicture());
    }
    const Pixels &full = pictures[0], &half = pictures[1], &off = pictures[2];
    // The marble's and the pieces' shadows go; nothing gets darker than in their shade.
    EXPECT_GT(brighter(full, off, 20), 500);
    EXPECT_EQ(darker(full, off, 1), 0);
    // At half the map the same shadows fall, a little softer.
    EXPECT_GT(brighter(half, off, 20), 500);
    EXPECT_LT(meanDifference(full, half), 1.0);
}

TEST_F(GraphicsSettingsTest, ANewWindowSizeKeepsTheBloomChosen) {
    choose(Options::Bloom::Half, Options::Shadows::Off);
    resizeGame({1280, 800});
    EXPECT_EQ(gaussBlur->bloom, Options::Bloom::Half);
    EXPECT_EQ(gaussBlur->blurWidth, 640);
    EXPECT_EQ(shadowMap->shadows(), Options::Shadows::Off);
    resizeGame({1680, 1050});
    EXPECT_EQ(gaussBlur->blurHeight, 525);
}

}  // namespace
}  // namespace pelk
