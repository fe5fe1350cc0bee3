// The setup-time cache of pictures, meshes and welded arrays: a file is read once
// by every loader given the cache, every object still gets its own copy or GL name,
// failures are not remembered, and a loader given none reads the file itself.
#include "scene/AssetCache.h"
#include "platform/CollectingLog.h"
#include "scene/MeshReader.h"
#include "scene/NormalMapping.h"
#include "scene/SceneObject.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

// A scratch directory for one test. Tests declare it ahead of the cache and the textures, so it is
// destroyed after them and the files outlast whatever may still be reading them.
class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/zorvel-assetcache-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable local array, and path takes a copy before that array goes. On failure it
        // returns null, from which a std::string must not be built.
        const char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~Folder() { test::removeTree(path); }
    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// A 2 x 2 picture of one colour.
void writePicture(const std::string& path, BYTE red, BYTE green, BYTE blue) {
    // At 24 bits there is no alpha channel, so loadImageRGBA takes its direct path and fills alpha
    // with 255. With one colour throughout, row order does not matter and the mipmap mean keeps
    // the value: (4 * 200 + 2) >> 2 is 200.
    FIBITMAP* bitmap = FreeImage_Allocate(2, 2, 24);
    RGBQUAD colour{};
    colour.rgbRed = red;
    colour.rgbGreen = green;
    colour.rgbBlue = blue;
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x) FreeImage_SetPixelColor(bitmap, x, y, &colour);
    // ASSERT macros need a function returning void, and a failure here leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0)) << path;
    FreeImage_Unload(bitmap);
}

// One triangle whose first corner sits at x.
void writeTriangle(const std::string& path, float x) {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once. Opening truncates, so a second call replaces the earlier triangle.
    std::ofstream(path) << "v " << x << " 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                        << "f 1/1/1 2/2/1 3/3/1\n";
}

// Reads back level 0 as RGBA bytes, so [0] is the first texel's red and [1] its green. GL writes
// the whole level whatever the vector holds, so the texture may be at most 2 x 2 (16 bytes). An
// empty texture leaves the zeros. The texture stays bound afterwards.
std::vector<unsigned char> levelZero(GLuint texture) {
    std::vector<unsigned char> texels(2 * 2 * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

// Gives the mesh loader a SceneObject to work on; nothing is drawn, so the overrides do nothing.
class Mesh : public scene::SceneObject {
public:
    Mesh() : SceneObject(glm::mat4(1.0f)) {}
    void update(float) override {}
    void draw() override {}
    void drawDepth() override {}
};

class AssetCacheTest : public test::GlTest {
protected:
    // A fixture member outlives the locals of the test body, as each Texture needs its registry
    // when it is destroyed. Every test gets a fresh fixture and so starts with no names.
    TextureRegistry textures;
};

TEST_F(AssetCacheTest, TexturesOfOneFileShareOneDecodeButNotTheirGlNames) {
    Folder folder;
    const std::string path = folder.file("picture.png");
    writePicture(path, 200, 10, 10);
    {
        AssetCache cache(pelk::testConsole());
        Texture first(path, textures, pelk::testConsole(), &cache);
        // Changing the file makes a second read visible: it would give 10, 200, 10 instead of 200,
        // 10, 10.
        writePicture(path, 10, 200, 10);  // not read again while the cache lives
        Texture second(path, textures, pelk::testConsole(), &cache);
        EXPECT_NE(first.handle(), second.handle());
        EXPECT_EQ(levelZero(first.handle()), levelZero(second.handle()));
        // Equality alone would also hold for two blank textures, so the red byte ties both to the
        // first picture.
        EXPECT_EQ(200, levelZero(second.handle())[0]);
        // The shared picture brings its mipmap chain to every texture.
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, second.handle());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
        // Level 1 of a 2 x 2 picture is 1 x 1; a level never uploaded would report width 0.
        EXPECT_EQ(1, width);
    }
    Texture later(path, textures, pelk::testConsole());
    EXPECT_EQ(200, levelZero(later.handle())[1]) << "without a cache every texture reads its file";
}

// Pictures named ahead come from the worker, mipmap chain included; unreadable
// ones stay empty, and unasked ones are waited for, not leaked, when the cache goes.
TEST_F(AssetCacheTest, PrefetchedPicturesAreTheFilesAsNamedAndUnaskedOnesAreWaitedFor) {
    Folder folder;
    const std::string red = folder.file("red.png"), green = folder.file("green.png");
    writePicture(red, 200, 10, 10);
    writePicture(green, 10, 200, 10);
    {
        AssetCache cache(pelk::testConsole());
        // The missing name sits between two good ones, so the list holds an unreadable picture as
        // well as one nobody asks for.
        cache.prefetchPictures({red, folder.file("missing.png"), green});
        Texture fromWorker(red, textures, pelk::testConsole(), &cache);
        EXPECT_EQ(200, levelZero(fromWorker.handle())[0]);
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, fromWorker.handle());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(1, width) << "the worker builds the mipmap chain too";

        const AssetCache::Picture& missing = cache.picture(folder.file("missing.png"));
        EXPECT_EQ(0, missing.width);
        EXPECT_EQ(nullptr, missing.pixels);
        // green.png is never asked for: the destructor waits for its decode.
    }
}

TEST_F(AssetCacheTest, MeshFilesAreParsedOnceAndAppendedToWhatTheCallerHas) {
    Folder folder;
    const std::string obj = folder.file("mesh.obj");
    const std::string stl = folder.file("mesh.stl");
    writeTriangle(obj, 0.5f);
    std::ofstream(stl) << "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0.5 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                          "endloop\nendfacet\nendsolid s\n";
    AssetCache cache(pelk::testConsole());
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec3> collision;
    ASSERT_TRUE(scene::readObjMesh(obj, positions, uvs, normals, pelk::testConsole(), &cache));
    ASSERT_TRUE(scene::readStlPositions(stl, collision, pelk::testConsole(), &cache));
    // Both files now differ from what was parsed: a second read would put 7 in positions[3].x and
    // add no collision corners.
    writeTriangle(obj, 7.0f);
    std::ofstream(stl, std::ios::trunc) << "solid s\nendsolid s\n";

    ASSERT_TRUE(scene::readObjMesh(obj, positions, uvs, normals, pelk::testConsole(), &cache));
    ASSERT_TRUE(scene::readStlPositions(stl, collision, pelk::testConsole(), &cache));
    // The vectors were not cleared between calls, so 3 + 3 corners are expected, and index 3 is
    // the first corner of the second batch.
    ASSERT_EQ(6u, positions.size());
    ASSERT_EQ(6u, uvs.size());
    ASSERT_EQ(6u, normals.size());
    EXPECT_EQ(0.5f, positions[3].x);
    ASSERT_EQ(6u, collision.size());
    EXPECT_EQ(0.5f, collision[3].x);
}

TEST_F(AssetCacheTest, FailedReadsAreNotRememberedAndReportedEveryTime) {
    Folder folder;
    const std::string obj = folder.file("late.obj");
    AssetCache cache(pelk::testConsole());
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
    platform::CollectingLog said;
    EXPECT_FALSE(scene::readObjMesh(obj, positions, uvs, normals, said, &cache));
    EXPECT_FALSE(scene::readObjMesh(obj, positions, uvs, normals, said, &cache));
    const std::string message = "Impossible to open the file !\n" + obj;
    // Two failures must give the message twice; a failure answered silently from the cache would
    // give it once.
    EXPECT_EQ(message + message, said.text());

    writeTriangle(obj, 1.0f);
    EXPECT_TRUE(scene::readObjMesh(obj, positions, uvs, normals, pelk::testConsole(), &cache));
    // Exactly 3 also shows that the two failed reads appended nothing.
    EXPECT_EQ(3u, positions.size());
}

TEST_F(AssetCacheTest, WeldedArraysFromTheCacheEqualAFreshWeld) {
    // A shipped piece: large enough for the weld to merge many corners.
    const std::string path = "PELK_Zorvel/Objects/V2/left.obj";
    struct Arrays {
        std::vector<std::uint16_t> indices;
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        void load(const std::string& file, AssetCache* files = nullptr) {
            Mesh object;
            scene::loadNormalMappedMesh(object, file, indices, positions, uvs, normals, tangents, bitangents,
                                        pelk::testConsole(), files);
        }
        // Exact comparison with no tolerance: cached arrays must match a fresh weld value for
        // value, order included.
        bool operator==(const Arrays& o) const {
            return indices == o.indices && positions == o.positions && normals == o.normals && uvs == o.uvs &&
                   tangents == o.tangents && bitangents == o.bitangents;
        }
    };
    Arrays fresh;
    fresh.load(path);
    ASSERT_FALSE(fresh.indices.empty()) << "tests run in the staged data tree";
    // There is one index per triangle corner, so fewer positions than indices means some corners
    // share a vertex. Without that the comparisons below would say little about welding.
    ASSERT_LT(fresh.positions.size(), fresh.indices.size()) << "nothing was welded";

    AssetCache cache(pelk::testConsole());
    Arrays first;
    // The first load meets an empty cache and the second a filled one, so both ways through are
    // held against the uncached result.
    first.load(path, &cache);
    Arrays second;
    second.load(path, &cache);
    EXPECT_TRUE(first == fresh);
    EXPECT_TRUE(second == fresh);
}

}  // namespace
}  // namespace pelk
