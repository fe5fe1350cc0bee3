// The pictures in PELK_Zorvel/Textures as the game reads them: sizes, the sky
// box's seams and orientation, the font atlas's layout, the normal maps, and
// that zorvel-imagegen re-creates every file byte for byte.
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "scene/SceneAssets.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelk {
namespace {

const std::string kTextures = "PELK_Zorvel/Textures/";

struct Shipped {
    const char* name;
    int width, height;
};

// Every picture the game opens, at the size the generator makes it.
const Shipped kShipped[] = {
    {"wood.png", 512, 512},          {"wood-normal.png", 512, 512},       {"murbleTex.jpg", 1024, 512},
    {"murbleTex-normal.jpg", 1024, 512}, {"murbleTex2.jpg", 1024, 512},  {"murbleTex2-normal.jpg", 1024, 512},
    {"ring.jpg", 256, 256},          {"light.jpg", 256, 256},             {"particle.png", 64, 64},
    {"MyFont.bmp", 512, 512},        {"Startscreen.png", 1680, 1050},     {"YouWin.png", 1680, 1050},
    {"YouLose.png", 1680, 1050},     {"right.png", 512, 512},             {"left.png", 512, 512},
    {"top.png", 512, 512},           {"bottom.png", 512, 512},            {"front.png", 512, 512},
    {"back.png", 512, 512},
};

// Sky faces in GL's cube-map face order, as the sky box loads them.
const char* const kSkyFaces[6] = {"right.png", "left.png", "top.png", "bottom.png", "front.png", "back.png"};

// A decoded picture as the game holds it: RGBA, row 0 = the picture's bottom row = t 0.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char[]> pixels;

    explicit Picture(const std::string& path) { pixels = loadImageRGBA(path, width, height, pelk::testConsole()); }
    const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 4; }
    glm::vec4 texel(int x, int y) const {
        const unsigned char* p = at(x, y);
        return glm::vec4(p[0], p[1], p[2], p[3]);
    }
};

TEST(ShippedPictures, EveryPictureDecodesAtItsSize) {
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.name);
        const Picture picture(kTextures + shipped.name);
        ASSERT_NE(picture.pixels, nullptr);
        EXPECT_EQ(picture.width, shipped.width);
        EXPECT_EQ(picture.height, shipped.height);
    }
}

// ---- sky box ------------------------------------------------------------------

class SkyCube {
public:
    SkyCube() {
        for (int i = 0; i < 6; ++i) faces_[i] = std::make_unique<Picture>(kTextures + kSkyFaces[i]);
    }
    const Picture& face(int i) const { return *faces_[i]; }
    int size() const { return faces_[0]->width; }

    // GL's cube-map lookup (major axis, then s and t) with linear filtering and
    // clamp to edge, reading a face's row 0 as t = 0 like the uploaded texture.
    glm::vec3 sample(const glm::vec3& r) const {
        int face;
        float sc, tc, ma;
        locate(r, face, sc, tc, ma);
        return sampleFace(face, 0.5f * (sc / ma + 1.0f), 0.5f * (tc / ma + 1.0f));
    }

    glm::vec3 sampleFace(int face, float s, float t) const {
        const Picture& p = *faces_[face];
        const float fx = s * p.width - 0.5f, fy = t * p.height - 0.5f;
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float ax = fx - x0, ay = fy - y0;
        auto texel = [&](int x, int y) {
            return glm::vec3(p.texel(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1)));
        };
        return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), ax),
                        glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), ax), ay);
    }

    static void locate(const glm::vec3& r, int& face, float& sc, float& tc, float& ma) {
        const glm::vec3 a = glm::abs(r);
        if (a.x >= a.y && a.x >= a.z) {
            face = r.x > 0 ? 0 : 1;
            ma = a.x;
            sc = r.x > 0 ? -r.z : r.z;
            tc = -r.y;
        } else if (a.y >= a.z) {
            face = r.y > 0 ? 2 : 3;
            ma = a.y;
            sc = r.x;
            tc = r.y > 0 ? r.z : -r.z;
        } else {
            face = r.z > 0 ? 4 : 5;
            ma = a.z;
            sc = r.z > 0 ? r.x : -r.x;
            tc = -r.y;
        }
    }

private:
    std::array<std::unique_ptr<Picture>, 6> faces_;
};

TEST(ShippedPictures, SkyFacesAreSquareAndOneSize) {
    const SkyCube sky;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kSkyFaces[i]);
        EXPECT_EQ(sky.face(i).width, sky.face(i).height);
        EXPECT_EQ(sky.face(i).width, sky.size());
        EXPECT_GT(sky.face(i).width, 0);
    }
}

// Along each of the twelve cube edges, the texels on the two sides of the edge
// (one texel apart in direction) must agree as well as neighbours inside a face
// do: a face stored flipped, turned or swapped shows as a jump along the whole edge.
TEST(ShippedPictures, SkyFacesJoinWithoutSeams) {
    const SkyCube sky;
    const float n = static_cast<float>(sky.size());
    struct Edge {
        glm::vec3 fixed;  // the two fixed coordinates (±1), the free one 0
        glm::vec3 along;  // unit vector of the free coordinate
    };
    std::vector<Edge> edges;
    for (int free = 0; free < 3; ++free) {
        const int a = (free + 1) % 3, b = (free + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            for (float sb : {-1.0f, 1.0f}) {
                Edge e{glm::vec3(0.0f), glm::vec3(0.0f)};
                e.fixed[a] = sa;
                e.fixed[b] = sb;
                e.along[free] = 1.0f;
                edges.push_back(e);
            }
        }
    }
    ASSERT_EQ(edges.size(), 12u);
    for (const Edge& e : edges) {
        SCOPED_TRACE(testing::Message() << "edge at (" << e.fixed.x << ", " << e.fixed.y << ", " << e.fixed.z << ")");
        int a = 0;
        while (e.fixed[a] == 0.0f) ++a;
        int b = a + 1;
        while (e.fixed[b] == 0.0f) ++b;
        float total = 0.0f, inside = 0.0f;
        int samples = 0;
        for (int i = 0; i < 200; ++i) {
            const float w = -0.98f + 1.96f * (i + 0.5f) / 200.0f;
            // Half a texel to either side of the edge: one direction per face.
            glm::vec3 onA = e.fixed + e.along * w, onB = onA;
            onA[b] *= 1.0f - 1.0f / n;
            onB[a] *= 1.0f - 1.0f / n;
            const glm::vec3 difference = glm::abs(sky.sample(onA) - sky.sample(onB));
            const float d = std::max(difference.r, std::max(difference.g, difference.b));
            // The same step inside face A, for scale.
            glm::vec3 inA = onA;
            inA[b] *= 1.0f - 2.0f / n;
            const glm::vec3 step = glm::abs(sky.sample(onA) - sky.sample(inA));
            inside += std::max(step.r, std::max(step.g, step.b));
            total += d;
            ++samples;
        }

        // Across the edge the colour changes no more than it does one step
        // inside a face (the hills' outlines and the fields have sharp features).
        EXPECT_LT(total / samples, 3.0f);
        EXPECT_LT(total, 1.5f * inside + samples);
    }
}

TEST(ShippedPictures, SkyIsUprightWithGroundBelow) {
    const SkyCube sky;
    const glm::vec3 zenith = sky.sample(glm::vec3(0.01f, 1.0f, 0.02f));
    EXPECT_GT(zenith.b, zenith.r + 60.0f) << "straight up is blue sky";
    const glm::vec3 nadir = sky.sample(glm::vec3(0.02f, -1.0f, 0.01f));
    EXPECT_GT(nadir.g, nadir.b + 30.0f) << "straight down is green land";
    // All round the horizon: sky above, land below.
    for (int i = 0; i < 16; ++i) {
        const float a = 6.2831853f * (i + 0.25f) / 16.0f;
        const glm::vec3 flat(std::cos(a), 0.0f, std::sin(a));
        SCOPED_TRACE(testing::Message() << "azimuth step " << i);
        const glm::vec3 up = sky.sample(flat + glm::vec3(0.0f, 0.5f, 0.0f));
        const glm::vec3 down = sky.sample(flat - glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_GT(up.b, down.b + 40.0f);
    }
}

// The sampling rule the seam test relies on, checked against the driver: the
// real cube map (loaded by the sky box's loader) sampled by a shader agrees
// with the CPU lookup in every face.
class ShippedSkyOnGl : public test::GlTest {};

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok) << source;
    return shader;
}

GLuint link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_TRUE(ok);
    return program;
}

// A colour target of width x height with framebuffer 0 restored by the destructor.
struct Target {
    GLuint framebuffer = 0, texture = 0;
    int width, height;
    Target(int w, int h) : width(w), height(h) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const GLenum buffers[] = {GL_COLOR_ATTACHMENT0};
        glDrawBuffers(1, buffers);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, w, h);
    }
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    std::vector<unsigned char> read() const {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(ShippedSkyOnGl, DriverSamplesTheCubeAsTheSeamCheckDoes) {
    std::vector<std::string> paths;
    for (const char* face : kSkyFaces) paths.push_back(kTextures + face);
    const GlTexture cube = SkyBox::loadCubeMap(paths, pelk::testConsole());
    ASSERT_NE(cube.get(), 0u);

    // Directions inside every face, off its centre in both s and t so a flipped
    // axis would read a different texel.
    std::vector<glm::vec3> directions;
    for (int face = 0; face < 6; ++face) {
        for (const glm::vec2& st : {glm::vec2(0.31f, -0.47f), glm::vec2(-0.62f, 0.18f), glm::vec2(0.55f, 0.66f)}) {
            glm::vec3 d(0.0f);
            const int axis = face / 2;
            d[axis] = face % 2 == 0 ? 1.0f : -1.0f;
            d[(axis + 1) % 3] = st.x;
            d[(axis + 2) % 3] = st.y;
            directions.push_back(d);
        }
    }
    const int count = static_cast<int>(directions.size());

    const GLuint program = link(
        "#version 330 core\n"
        "layout(location = 0) in vec2 corner;\n"
        "void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n",
        "#version 330 core\n"
        "uniform samplerCube sky;\n"
        "uniform vec3 directions[18];\n"
        "out vec4 colour;\n"
        "void main() { colour = texture(sky, directions[int(gl_FragCoord.x)]); }\n");
    ASSERT_EQ(count, 18);
    const float triangle[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    std::vector<unsigned char> pixels;
    {
        const Target target(count, 1);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube.get());
        glUniform1i(glGetUniformLocation(program, "sky"), 0);
        glUniform3fv(glGetUniformLocation(program, "directions"), count, &directions[0].x);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        pixels = target.read();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const SkyCube sky;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(testing::Message() << "direction " << i << " (" << directions[i].x << ", " << directions[i].y
                                        << ", " << directions[i].z << ")");
        const glm::vec3 expected = sky.sample(directions[i]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixels[i * 4 + c], expected[c], 3.0f);
    }

    glBindVertexArray(0);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
}

// ---- font atlas -----------------------------------------------------------------

// Cell of code c as the text renderer addresses it: column c mod 16, row c div 16
// counted from the bottom (t = 0), and inside it a glyph row k from the glyph's
// top lies on picture row r * cell + k.
struct Ink {
    int pixels = 0;
    int top = -1, bottom = -1;        // first and last glyph rows (from the glyph's top) with ink
    std::vector<int> left, right;     // per glyph row, the ink's extent (-1 when none)
};

Ink inkOfCode(const Picture& atlas, int code) {
    const int cell = atlas.width / 16;
    const int x0 = (code % 16) * cell, y0 = (code / 16) * cell;
    Ink ink;
    ink.left.assign(cell, -1);
    ink.right.assign(cell, -1);
    for (int k = 0; k < cell; ++k) {
        for (int i = 0; i < cell; ++i) {
            const unsigned char* p = atlas.at(x0 + i, y0 + k);
            // Opaque and white: the glyph itself, not its dark outline.
            if (p[3] < 200 || p[0] < 200) continue;
            ++ink.pixels;
            if (ink.top < 0) ink.top = k;
            ink.bottom = k;
            if (ink.left[k] < 0) ink.left[k] = i;
            ink.right[k] = i;
        }
    }
    return ink;
}

int span(const Ink& ink, int k) { return ink.left[k] < 0 ? 0 : ink.right[k] - ink.left[k] + 1; }

TEST(ShippedPictures, FontAtlasIsTransparentAroundItsGlyphs) {
    const Picture atlas(kTextures + "MyFont.bmp");
    ASSERT_EQ(atlas.width, 512);
    ASSERT_EQ(atlas.height, 512);
    const int cell = atlas.width / 16;
    // Control codes and the space are empty cells: fully transparent.
    for (int code : {0, 1, 10, 31, 32, 127}) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        int opaque = 0;
        for (int k = 0; k < cell; ++k)
            for (int i = 0; i < cell; ++i) opaque += atlas.at((code % 16) * cell + i, (code / 16) * cell + k)[3] != 0;
        EXPECT_EQ(opaque, 0);
    }
    // Printable characters have white, opaque ink, and their cell's border stays clear.
    for (int code = 33; code < 127; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        EXPECT_GT(inkOfCode(atlas, code).pixels, 3);
        const int x0 = (code % 16) * cell, y0 = (code / 16) * cell, last = cell - 1;
        int borderAlpha = 0;
        for (int i = 0; i < cell; ++i)
            for (const glm::ivec2& p : {glm::ivec2(i, 0), glm::ivec2(i, last), glm::ivec2(0, i), glm::ivec2(last, i)})
                borderAlpha = std::max<int>(borderAlpha, atlas.at(x0 + p.x, y0 + p.y)[3]);
        EXPECT_LT(borderAlpha, 64) << "the glyph touches its cell's edge and bleeds into the neighbours";
    }
}

TEST(ShippedPictures, FontGlyphsSitWhereTheRendererSamples) {
    const Picture atlas(kTextures + "MyFont.bmp");
    ASSERT_EQ(atlas.width, 512);
    const int cell = atlas.width / 16;
    // 'A': narrow apex at the glyph's top (small k), wide legs at its foot.
    const Ink a = inkOfCode(atlas, 'A');
    ASSERT_GT(a.pixels, 20);
    const int height = a.bottom - a.top;
    ASSERT_GT(height, 12);
    EXPECT_LT(span(a, a.top + 1) * 2, span(a, a.bottom - 1)) << "'A' is stored upside down";
    // '_' lies at the foot of its cell, the apostrophe at the top.
    const Ink underscore = inkOfCode(atlas, '_');
    ASSERT_GT(underscore.pixels, 0);
    EXPECT_GT(underscore.top, cell * 3 / 4);
    const Ink apostrophe = inkOfCode(atlas, '\'');
    ASSERT_GT(apostrophe.pixels, 0);
    EXPECT_LT(apostrophe.bottom, cell / 2);
    // 'p' reaches below the baseline that 'o' sits on; 'd' above the top of 'o'.
    const Ink o = inkOfCode(atlas, 'o'), p = inkOfCode(atlas, 'p'), d = inkOfCode(atlas, 'd');
    EXPECT_GT(p.bottom, o.bottom + 3);
    EXPECT_LT(d.top, o.top - 3);
}

// The whole chain: the real text renderer and shaders draw a big "A" and "_"
// upright on the screen.
class ShippedFontOnGl : public test::GlTest {};

TEST_F(ShippedFontOnGl, TextRendererDrawsGlyphsUpright) {
    // The text shaders work in an 800 x 600 screen, origin bottom left.
    const Target target(800, 600);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    SceneAssets assets(pelk::testConsole());
    TextRenderer text(assets);
    text.drawText("A", 100, 100, 200);
    text.drawText("_", 400, 100, 200);
    const std::vector<unsigned char> pixels = target.read();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Rows are bottom up (GL's y); white = the glyph.
    auto white = [&](int x, int y) {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * 800 + x) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    auto rowSpan = [&](int x0, int y) {
        int left = -1, right = -1;
        for (int x = x0; x < x0 + 200; ++x)
            if (white(x, y)) {
                if (left < 0) left = x;
                right = x;
            }
        return left < 0 ? 0 : right - left + 1;
    };
    int lowest = -1, highest = -1;
    for (int y = 100; y < 300; ++y)
        if (rowSpan(100, y) > 0) {
            if (lowest < 0) lowest = y;
            highest = y;
        }
    ASSERT_GT(highest - lowest, 80) << "no glyph drawn";
    const int quarter = (highest - lowest) / 6;
    EXPECT_GT(rowSpan(100, lowest + quarter), 2 * rowSpan(100, highest - quarter)) << "'A' drawn upside down";

    int underscoreHigh = -1;
    for (int y = 100; y < 300; ++y)
        if (rowSpan(400, y) > 0) underscoreHigh = y;
    ASSERT_GE(underscoreHigh, 100) << "no '_' drawn";
    EXPECT_LT(underscoreHigh, 160) << "'_' must lie at the foot of its quad";
}

// ---- normal maps and sprite --------------------------------------------------------

TEST(ShippedPictures, NormalMapsHoldUnitVectorsFacingOut) {
    for (const char* name : {"wood-normal.png", "murbleTex-normal.jpg", "murbleTex2-normal.jpg"}) {
        SCOPED_TRACE(name);
        const Picture map(kTextures + name);
        ASSERT_GT(map.width, 0);
        const int total = map.width * map.height;
        int offLength = 0, notBlue = 0, inward = 0;
        double sumZ = 0.0;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) {
                const glm::vec3 n = glm::vec3(map.texel(x, y)) / 127.5f - 1.0f;
                const float length = glm::length(n);
                offLength += length < 0.9f || length > 1.1f;
                notBlue += n.z < std::max(n.x, n.y);
                inward += n.z <= 0.0f;
                sumZ += n.z;
            }
        }
        EXPECT_LT(offLength, total / 100) << "more than 1% of the normals are not unit length";
        EXPECT_LT(notBlue, total / 100) << "more than 1% of the normals lean past 45 degrees";
        EXPECT_EQ(inward, 0);
        EXPECT_GT(sumZ / total, 0.9);
    }
}

TEST(ShippedPictures, ParticleSpriteFadesToTransparentEdges) {
    const Picture sprite(kTextures + "particle.png");
    ASSERT_EQ(sprite.width, 64);
    const int last = sprite.width - 1;
    int edgeAlpha = 0;
    for (int i = 0; i <= last; ++i)
        for (const glm::ivec2& p : {glm::ivec2(i, 0), glm::ivec2(i, last), glm::ivec2(0, i), glm::ivec2(last, i)})
            edgeAlpha = std::max<int>(edgeAlpha, sprite.at(p.x, p.y)[3]);
    EXPECT_EQ(edgeAlpha, 0);
    EXPECT_GT(sprite.at(32, 32)[3], 230);
    // Falls off steadily from the middle outwards.
    EXPECT_GT(sprite.at(32, 32)[3], sprite.at(44, 32)[3]);
    EXPECT_GT(sprite.at(44, 32)[3], sprite.at(56, 32)[3]);
}

// ---- the generator ---------------------------------------------------------------

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) names.insert(entry.path().filename());
    return names;
}

TEST(ShippedPictures, GeneratorRecreatesEveryShippedPicture) {
    const std::string generator = ZORVEL_IMAGEGEN;
    ASSERT_FALSE(generator.empty()) << "zorvel-imagegen is not built: configure with -DZORVEL_TOOLS=ON";
    ASSERT_TRUE(std::filesystem::exists(generator)) << generator;
    char pattern[] = "/tmp/zorvel-imagegen-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string out = made;
    const test::ProcessResult run = test::runProcess({generator, out}, out, 120.0);
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const std::string committed = ZORVEL_SOURCE_DIR "/PELK_Zorvel/Textures/";
    std::set<std::string> expected;
    for (const Shipped& shipped : kShipped) expected.insert(shipped.name);
    EXPECT_EQ(filesIn(out + "/Textures"), expected) << "the generator makes exactly the shipped pictures";
    EXPECT_EQ(filesIn(committed), expected) << "the data tree holds exactly the generated pictures";
    for (const Shipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.name);
        const std::string bytes = fileBytes(out + "/Textures/" + shipped.name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == fileBytes(committed + shipped.name)) << "differs from the committed file";
    }
    test::removeTree(out);
}

}  // namespace
}  // namespace pelk
