// Where the blur may skip: the tiles near everything that glows, grown by the
// blur's reach, and nothing else.
#include "effects/GlowTiles.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace pelk {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
// As far as each of the blur's passes must be exact, widest first.
const std::array<GlowTiles::Reach, GlowTiles::passes> kReaches = {{{24, 12}, {24, 6}, {16, 6}}};

// A camera at the origin looking down -z, as the game's projection has it.
GlowTiles tilesWithCamera() {
    GlowTiles tiles(kWidth, kHeight, kReaches);
    tiles.begin(glm::mat4(1.0f), glm::perspective(glm::radians(45.0f), float(kWidth) / kHeight, 0.1f, 100.0f));
    return tiles;
}

glm::vec2 pixelOf(const glm::vec3& p) {
    const glm::vec4 clip =
        glm::perspective(glm::radians(45.0f), float(kWidth) / kHeight, 0.1f, 100.0f) * glm::vec4(p, 1.0f);
    return {(clip.x / clip.w + 1.0f) * 0.5f * kWidth, (clip.y / clip.w + 1.0f) * 0.5f * kHeight};
}

TEST(GlowTilesTest, WhereASphereLiesDecidesWhatIsShaded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum Outcome { Nothing, Some, Everything };
    const struct {
        const char* name;
        glm::vec3 centre;
        float radius;
        Outcome outcome;
    } cases[] = {
        {"in view", {0.0f, 0.0f, -10.0f}, 0.5f, Some},
        {"behind the eye", {0.0f, 0.0f, 10.0f}, 0.5f, Nothing},
        {"beside the view", {30.0f, 0.0f, -10.0f}, 0.5f, Nothing},
        {"below the view", {0.0f, -30.0f, -10.0f}, 0.5f, Nothing},
        {"level with the eye, far beside it", {20.0f, 0.0f, 0.1f}, 0.5f, Nothing},
        {"round the eye", {0.0f, 0.0f, -0.05f}, 0.5f, Everything},
        {"not a number", {nan, 0.0f, -10.0f}, 0.5f, Everything},
        {"endless", {0.0f, 0.0f, -10.0f}, std::numeric_limits<float>::infinity(), Everything},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlowTiles tiles = tilesWithCamera();
        tiles.addSphere(c.centre, c.radius);
        EXPECT_EQ(tiles.everything(), c.outcome == Everything);
        if (c.outcome == Nothing) {
            for (int pass = 0; pass < GlowTiles::passes; ++pass) EXPECT_EQ(tiles.markedTiles(pass), 0);
        }
        if (c.outcome == Some) {
            for (int pass = 0; pass < GlowTiles::passes; ++pass) {
                EXPECT_GT(tiles.markedTiles(pass), 0);
                EXPECT_LT(tiles.markedTiles(pass), tiles.tileCount() / 4);
            }
            // Each pass shades its own reach.
            EXPECT_GT(tiles.markedTiles(0), tiles.markedTiles(1));
            EXPECT_GT(tiles.markedTiles(1), tiles.markedTiles(2));
        }
    }
}

// Every pixel the sphere can cover, and every pixel a pass has carried it to,
// is shaded by that pass; a little farther out nothing is.
TEST(GlowTilesTest, EachPassShadesTheSpheresPictureGrownByItsReach) {
    GlowTiles tiles = tilesWithCamera();
    const glm::vec3 centre(1.0f, 0.5f, -12.0f);
    const float radius = 0.4f;
    tiles.addSphere(centre, radius);
    // The sphere's picture lies within the projections of its box's front corners.
    const glm::vec2 low = pixelOf(centre + glm::vec3(-radius, -radius, radius));
    const glm::vec2 high = pixelOf(centre + glm::vec3(radius, radius, radius));
    for (int pass = 0; pass < GlowTiles::passes; ++pass) {
        SCOPED_TRACE(pass);
        const GlowTiles::Reach reach = kReaches[pass];
        const int left = int(std::floor(low.x)) - reach.x, right = int(std::ceil(high.x)) + reach.x;
        const int bottom = int(std::floor(low.y)) - reach.y, top = int(std::ceil(high.y)) + reach.y;
        for (int y = bottom; y <= top; ++y)
            for (int x = left; x <= right; ++x) ASSERT_TRUE(tiles.covers(pass, x, y)) << x << "," << y;
        const int margin = 2 * GlowTiles::tileSize + 2;
        for (int x : {left - margin, right + margin}) EXPECT_FALSE(tiles.covers(pass, x, (bottom + top) / 2)) << x;
        for (int y : {bottom - margin, top + margin}) EXPECT_FALSE(tiles.covers(pass, (left + right) / 2, y)) << y;
    }
}

// A particle's sprite faces the camera: seen from a turned camera, each pass
// shades the square's own picture grown by its reach, nothing far beyond, and
// close to the eye much less than the sphere round the square would.
TEST(GlowTilesTest, AFacingSquareShadesItsOwnPictureGrownByTheReach) {
    const glm::mat4 view = glm::lookAt(glm::vec3(3.0f, 2.0f, 5.0f), glm::vec3(-1.0f, 0.5f, -4.0f), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(45.0f), float(kWidth) / kHeight, 0.1f, 100.0f);
    const glm::vec3 across(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
    const glm::vec3 eye(3.0f, 2.0f, 5.0f);
    const glm::vec3 ahead = glm::normalize(glm::vec3(-1.0f, 0.5f, -4.0f) - eye);
    const struct {
        const char* name;
        glm::vec3 centre;
        float halfSide;
    } cases[] = {
        {"far ahead", eye + 12.0f * ahead, 0.2f},
        {"close to the eye", eye + 1.2f * ahead + 0.2f * across, 0.25f},
        {"cut by the window's edge", eye + 6.0f * ahead + 2.6f * across + 1.0f * up, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlowTiles tiles(kWidth, kHeight, kReaches);
        tiles.begin(view, projection);
        tiles.addFacingSquare(c.centre, c.halfSide);
        ASSERT_FALSE(tiles.everything());
        glm::vec2 low(1e9f), high(-1e9f);
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const glm::vec4 clip =
                    projection * view * glm::vec4(c.centre + c.halfSide * (sx * across + sy * up), 1.0f);
                const glm::vec2 pixel((clip.x / clip.w + 1.0f) * 0.5f * kWidth, (clip.y / clip.w + 1.0f) * 0.5f * kHeight);
                low = glm::min(low, pixel);
                high = glm::max(high, pixel);
            }
        for (int pass = 0; pass < GlowTiles::passes; ++pass) {
            SCOPED_TRACE(pass);
            const GlowTiles::Reach reach = kReaches[pass];
            const int left = std::max(int(std::floor(low.x)) - reach.x, 0);
            const int right = std::min(int(std::ceil(high.x)) + reach.x, kWidth - 1);
            const int bottom = std::max(int(std::floor(low.y)) - reach.y, 0);
            const int top = std::min(int(std::ceil(high.y)) + reach.y, kHeight - 1);
            ASSERT_LE(left, right);
            ASSERT_LE(bottom, top);
            for (int y = bottom; y <= top; ++y)
                for (int x = left; x <= right; ++x) ASSERT_TRUE(tiles.covers(pass, x, y)) << x << "," << y;
            const int margin = 2 * GlowTiles::tileSize + 2;
            const int middleX = (left + right) / 2, middleY = (bottom + top) / 2;
            for (int x : {left - margin, right + margin}) {
                if (x >= 0 && x < kWidth) {
                    EXPECT_FALSE(tiles.covers(pass, x, middleY)) << x;
                }
            }
            for (int y : {bottom - margin, top + margin}) {
                if (y >= 0 && y < kHeight) {
                    EXPECT_FALSE(tiles.covers(pass, middleX, y)) << y;
                }
            }
        }
    }
    GlowTiles square(kWidth, kHeight, kReaches), sphere(kWidth, kHeight, kReaches);
    square.begin(view, projection);
    sphere.begin(view, projection);
    square.addFacingSquare(cases[1].centre, cases[1].halfSide);
    sphere.addSphere(cases[1].centre, std::sqrt(2.0f) * cases[1].halfSide);
    EXPECT_LT(2 * square.markedTiles(0), sphere.markedTiles(0));
}

TEST(GlowTilesTest, WhereAFacingSquareLiesDecidesWhatIsShaded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        glm::vec3 centre;
        float halfSide;
        int marked;  // -1: the whole window
    } cases[] = {
        {"behind the eye", {0.0f, 0.0f, 3.0f}, 0.5f, 0},
        {"level with the eye", {0.0f, 0.0f, 0.0f}, 0.5f, 0},
        {"between the eye and the near plane", {0.0f, 0.0f, -0.05f}, 0.5f, 0},
        {"beside the view", {30.0f, 0.0f, -10.0f}, 0.5f, 0},
        {"not a number", {0.0f, nan, -10.0f}, 0.5f, -1},
        {"endless", {0.0f, 0.0f, -10.0f}, std::numeric_limits<float>::infinity(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlowTiles tiles = tilesWithCamera();
        tiles.addFacingSquare(c.centre, c.halfSide);
        EXPECT_EQ(tiles.everything(), c.marked < 0);
        if (c.marked == 0) {
            for (int pass = 0; pass < GlowTiles::passes; ++pass) EXPECT_EQ(tiles.markedTiles(pass), 0);
        }
    }
}

// The triangles handed to the blur cover the shaded tiles exactly once and
// nothing else, also where a tile is cut by the window's edge.
TEST(GlowTilesTest, TrianglesCoverTheShadedTilesOnceAndNothingElse) {
    GlowTiles tiles = tilesWithCamera();
    tiles.addSphere({0.0f, 0.0f, -10.0f}, 0.5f);
    tiles.addSphere({6.5f, 4.0f, -10.0f}, 0.3f);  // in the top right corner, cut by both edges
    tiles.addSphere({-3.0f, -1.0f, -20.0f}, 0.2f);
    for (int pass = 0; pass < GlowTiles::passes; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<int> hits(size_t(kWidth) * kHeight, 0);
        const std::vector<float>& triangles = tiles.triangles(pass);
        ASSERT_EQ(triangles.size() % 18, 0u);
        for (size_t i = 0; i < triangles.size(); i += 18) {
            // Two triangles of one rectangle: its corners are the first and last vertex.
            const int x0 = int(std::lround((triangles[i] + 1.0f) * 0.5f * kWidth));
            const int y0 = int(std::lround((triangles[i + 1] + 1.0f) * 0.5f * kHeight));
            const int x1 = int(std::lround((triangles[i + 15] + 1.0f) * 0.5f * kWidth));
            const int y1 = int(std::lround((triangles[i + 16] + 1.0f) * 0.5f * kHeight));
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= kWidth && y1 <= kHeight && x0 < x1 && y0 < y1);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) ++hits[size_t(y) * kWidth + x];
        }
        int shaded = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int h = hits[size_t(y) * kWidth + x];
                ASSERT_EQ(h, tiles.covers(pass, x, y) ? 1 : 0) << x << "," << y;
                shaded += h;
            }
        EXPECT_TRUE(tiles.covers(pass, kWidth - 1, kHeight - 1));
        EXPECT_GT(shaded, 0);
    }
}

// Until a frame says where its glow is, and after addEverything, the blur
// shades the whole window as one rectangle; begin() forgets the last frame.
TEST(GlowTilesTest, TheWholeWindowUntilAFrameSaysOtherwise) {
    GlowTiles tiles(kWidth, kHeight, kReaches);
    EXPECT_TRUE(tiles.everything());
    EXPECT_EQ(tiles.triangles(0).size(), 18u);
    tiles.begin(glm::mat4(1.0f), glm::perspective(glm::radians(45.0f), 1.6f, 0.1f, 100.0f));
    EXPECT_FALSE(tiles.everything());
    EXPECT_EQ(tiles.markedTiles(2), 0);
    EXPECT_TRUE(tiles.triangles(2).empty());
    tiles.addSphere({0.0f, 0.0f, -10.0f}, 0.5f);
    tiles.addEverything();
    EXPECT_EQ(tiles.markedTiles(1), tiles.tileCount());
    EXPECT_EQ(tiles.triangles(1).size(), 18u);
    tiles.begin(glm::mat4(1.0f), glm::perspective(glm::radians(45.0f), 1.6f, 0.1f, 100.0f));
    EXPECT_EQ(tiles.markedTiles(0), 0);
}

}  // namespace
}  // namespace pelk
