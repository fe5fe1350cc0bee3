/*
 * Checks how picture files become RGBA bytes and then OpenGL textures, and how long those textures
 * live. Test pictures are computed from the pixel position, written through FreeImage into a
 * temporary folder, loaded again and compared with the same formula. The texture tests use a
 * SceneAssets of their own, which shares one texture per path among its users and holds the
 * registry that lists the live ones. Textures made directly are entered in that registry too, so
 * it must outlive them.
 */
#include "scene/SceneAssets.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "platform/CollectingLog.h"
#include "tests/support/TestConsole.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelk {
namespace {

// Channels are ints so that expected values and tolerances are compared without wrapping. Saving
// cuts them to bytes, so a colour function must stay within 0 to 255 for the picture size used. On
// the largest gradient here, 6 x 4, red reaches 210 and blue goes down to 70.
struct Rgba {
    int r, g, b, a;
};

// Colour of the pixel x, y with y counted from the bottom row; every channel differs,
// so a swapped channel or a flipped row shows.
Rgba gradient(int x, int y) { return {10 + 40 * x, 30 + 60 * y, 250 - 30 * x - 10 * y, 255 - 20 * x - 15 * y}; }

// Four flat 16 x 16 quadrants, one JPEG block group each: red top left, green top right,
// blue bottom left, white bottom right.
Rgba quadrants(int x, int y) {
    const bool right = x >= 16;
    // Rows count from the bottom, so the upper half has the larger y: pixel 20, 5 is right and not
    // top, hence white.
    const bool top = y >= 16;
    if (top) return right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255};
    return right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255};
}

// Owns a temporary folder for the lifetime of the object. The paths returned by save are valid
// only as long as the object exists.
class Pictures {
public:
    Pictures() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zorvel-pictures-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "";
    }
    ~Pictures() { test::removeTree(dir); }

    // Writes a picture through FreeImage; y = 0 is FreeImage's bottom row.
    std::string save(const std::string& name, FREE_IMAGE_FORMAT format, int bpp, int width, int height,
                     const std::function<Rgba(int, int)>& colour, int flags = 0) const {
        FIBITMAP* bitmap = FreeImage_Allocate(width, height, bpp);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba c = colour(x, y);
                // An 8-bit bitmap stores one palette index per pixel. FreeImage gives such a
                // bitmap a grey ramp as its palette, so the red value used as index becomes the
                // grey level.
                if (bpp == 8) {
                    BYTE index = static_cast<BYTE>(c.r);
                    FreeImage_SetPixelIndex(bitmap, x, y, &index);
                } else {
                    RGBQUAD quad;
                    quad.rgbRed = static_cast<BYTE>(c.r);
                    quad.rgbGreen = static_cast<BYTE>(c.g);
                    quad.rgbBlue = static_cast<BYTE>(c.b);
                    // FreeImage keeps alpha in rgbReserved. It reaches the file only from a 32-bit
                    // bitmap; a 24-bit one has no room for it.
                    quad.rgbReserved = static_cast<BYTE>(c.a);
                    FreeImage_SetPixelColor(bitmap, x, y, &quad);
                }
            }
        }
        const std::string path = dir + "/" + name;
        const bool saved = FreeImage_Save(format, bitmap, path.c_str(), flags);
        // FreeImage bitmaps are released by hand, here before the result is judged.
        FreeImage_Unload(bitmap);
        // The fatal ASSERT macros need a function returning void, so a failed save is recorded
        // here and the path is returned all the same.
        EXPECT_TRUE(saved) << path;
        return path;
    }

    std::string dir;
};

// One picture to write and what its loaded form must look like.
struct PictureCase {
    const char* name;
    FREE_IMAGE_FORMAT format;
    int bpp;
    int width, height;
    // Used twice: to paint the file and to predict the pixels read back from it.
    Rgba (*colour)(int, int);
    // Largest difference allowed in red, green and blue. Alpha must match exactly in every case.
    int tolerance;
    bool keepsAlpha;  // otherwise every alpha byte must be 255
    bool grey;        // 8-bit grey: red, green and blue all carry the source red
    int flags;
};

// Only the JPEG row has a tolerance, because that format is lossy; the others must come back byte
// for byte.
const PictureCase pictureCases[] = {
    {"alpha.png", FIF_PNG, 32, 3, 2, gradient, 0, true, false, 0},
    {"plain.bmp", FIF_BMP, 24, 3, 2, gradient, 0, false, false, 0},  // odd width: padded 24-bit rows
    {"grey.png", FIF_PNG, 8, 3, 2, gradient, 0, false, true, 0},
    {"flat.jpg", FIF_JPEG, 24, 32, 32, quadrants, 12, false, false, JPEG_QUALITYSUPERB},
    {"png-called.jpg", FIF_PNG, 32, 3, 2, gradient, 0, true, false, 0},  // identified by content
};

TEST(LoadImageRgba, DeliversPackedRgbaRowsBottomRowFirst) {
    Pictures pictures;
    for (const PictureCase& c : pictureCases) {
        SCOPED_TRACE(c.name);
        const std::string path = pictures.save(c.name, c.format, c.bpp, c.width, c.height, c.colour, c.flags);
        // Starting at -1 shows a size that the loader never wrote.
        int width = -1, height = -1;
        const std::unique_ptr<unsigned char[]> pixels = loadImageRGBA(path, width, height, pelk::testConsole());
        // The size is asserted before any pixel is read, because the loops below index the buffer
        // by it.
        ASSERT_EQ(c.width, width);
        ASSERT_EQ(c.height, height);
        ASSERT_TRUE(pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Rgba want = c.colour(x, y);
                // The source red stands in all three colours: pixel 2, 1 of the gradient has red
                // 90 and must load as 90, 90, 90, 255.
                if (c.grey) want = {want.r, want.r, want.r, 255};
                if (!c.keepsAlpha) want.a = 255;
                // JPEG blurs the quadrant borders; judge the flat insides only.
                const int ox = x % 16, oy = y % 16;
                // Within each 16 x 16 quadrant only columns and rows 3 to 12 are compared.
                if (c.format == FIF_JPEG && (ox < 3 || ox > 12 || oy < 3 || oy > 12)) continue;
                // Rows follow each other without padding: pixel 2, 1 of a picture three wide
                // starts at byte (1 * 3 + 2) * 4 = 20. Padding carried over from a 24-bit BMP,
                // whose rows of 9 bytes are stored as 12, would shift it.
                const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * width + x) * 4;
                const int got[4] = {p[0], p[1], p[2], p[3]};
                const int expected[4] = {want.r, want.g, want.b, want.a};
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_NEAR(expected[channel], got[channel], channel == 3 ? 0 : c.tolerance)
                        << "pixel " << x << ", " << y << " (from the bottom), channel " << channel;
            }
        }
    }
}

TEST(LoadImageRgba, UnreadableFilesGiveNothingAndZeroSize) {
    Pictures pictures;
    const std::string text = pictures.dir + "/notes.png";
    std::ofstream(text) << "not a picture at all";
    const std::string truncated = pictures.dir + "/truncated.bmp";
    // Three bytes: the BMP signature is right, but the file ends inside its header.
    std::ofstream(truncated, std::ios::binary) << "BM\x10";
    // Three ways to fail: no file, content that is no picture despite its extension, and a picture
    // cut short.
    for (const std::string& path : {pictures.dir + "/missing.png", text, truncated}) {
        // Starting at 7 proves that the loader itself sets the size to zero on failure.
        int width = 7, height = 7;
        EXPECT_FALSE(loadImageRGBA(path, width, height, pelk::testConsole())) << path;
        EXPECT_EQ(0, width) << path;
        EXPECT_EQ(0, height) << path;
    }
}

// Gives each test a folder and assets of its own. Textures local to a test are destroyed before
// these members, so the registry is still there when they unlist themselves.
class TextureTest : public test::GlTest {
protected:
    // Reads one property of a mipmap level. It binds the texture on the active unit, so a test
    // that checks the binding left by other code must do so before calling this.
    GLint level(GLuint texture, GLint mip, GLenum what) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, mip, what, &value);
        return value;
    }
    // Binds the texture as well, with the same effect on the active unit.
    GLint parameter(GLuint texture, GLenum what) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &value);
        return value;
    }

    // The test's own textures: nothing of another test's or of a game is listed.
    std::vector<GLuint> getTextureHandles() { return registry().handles(); }
    TextureRegistry& registry() { return assets.textures(); }

    Pictures pictures;
    SceneAssets assets{pelk::testConsole()};
};

TEST_F(TextureTest, UploadsMipmappedTrilinearRgbaAndLeavesUnitZeroActive) {
    const std::string path = pictures.save("alpha.png", FIF_PNG, 32, 6, 4, gradient);
    // Another unit is made active first, so that finding unit 0 afterwards can only be the work of
    // the constructor.
    glActiveTexture(GL_TEXTURE3);

    Texture texture(path, registry(), pelk::testConsole());

    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(GL_TEXTURE0, value);
    // Queried before the helpers below are used, because they bind the texture themselves and
    // would hide a missing binding.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLint>(texture.handle()), value);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());

    EXPECT_EQ(6, level(texture.handle(), 0, GL_TEXTURE_WIDTH));  // not a power of two: own size
    EXPECT_EQ(4, level(texture.handle(), 0, GL_TEXTURE_HEIGHT));
    // The sizes halve, rounding down: 6 x 4, 3 x 2, 1 x 1. Level 2 is therefore the last, and has
    // a size only if the mipmaps exist.
    EXPECT_EQ(1, level(texture.handle(), 2, GL_TEXTURE_WIDTH));  // the chain was generated
    EXPECT_EQ(1, level(texture.handle(), 2, GL_TEXTURE_HEIGHT));
    EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, parameter(texture.handle(), GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_LINEAR, parameter(texture.handle(), GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(GL_REPEAT, parameter(texture.handle(), GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_REPEAT, parameter(texture.handle(), GL_TEXTURE_WRAP_T));

    std::vector<unsigned char> texels(6 * 4 * 4);
    // Reads from the bound texture, which is still this one after the helper calls. RGBA rows are
    // a multiple of four bytes long, so the default pack alignment adds no padding and 96 bytes
    // are enough.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Rgba want = gradient(x, y);
            const unsigned char* p = &texels[(static_cast<size_t>(y) * 6 + x) * 4];
            EXPECT_EQ(want.r, p[0]) << x << ", " << y;
            EXPECT_EQ(want.g, p[1]) << x << ", " << y;
            EXPECT_EQ(want.b, p[2]) << x << ", " << y;
            EXPECT_EQ(want.a, p[3]) << x << ", " << y;
        }
    }
}

TEST_F(TextureTest, MissingPictureGivesRegisteredEmptyTextureSilently) {
    const std::vector<GLuint> before = getTextureHandles();
    glActiveTexture(GL_TEXTURE2);
    // Capturing has to end with GetCapturedStdout, which also returns what was printed in between.
    testing::internal::CaptureStdout();

    Texture texture(pictures.dir + "/nowhere.png", registry(), pelk::testConsole());

    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_NE(0u, texture.handle());
    // The texture has a name but no image, which OpenGL reports as width and height 0.
    EXPECT_EQ(0, level(texture.handle(), 0, GL_TEXTURE_WIDTH));
    EXPECT_EQ(0, level(texture.handle(), 0, GL_TEXTURE_HEIGHT));
    const std::vector<GLuint> after = getTextureHandles();
    ASSERT_EQ(before.size() + 1, after.size());
    // New textures are appended, so the latest one is at the end.
    EXPECT_EQ(texture.handle(), after.back());
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE0, active);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// What cannot be read is said to the log of the assets the texture came from, once, and
// not to the console; a missing picture stays silent there too.
TEST_F(TextureTest, UnreadablePictureIsSaidToItsAssetsLogAndAMissingOneIsNot) {
    const std::string folder = pictures.dir + "/folder.png";  // there, but not a file
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Declared before the assets that report to it, so it is destroyed after them.
    platform::CollectingLog said;
    SceneAssets own(said);
    testing::internal::CaptureStdout();

    const std::shared_ptr<Texture> unreadable = own.texture(folder);
    // The first texture is still held, so this request gets the same one and the failure is not
    // reported a second time.
    const std::shared_ptr<Texture> again = own.texture(folder);
    const std::shared_ptr<Texture> missing = own.texture(pictures.dir + "/nowhere.png");

    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    const std::vector<std::string> lines = said.lines();
    ASSERT_EQ(1u, lines.size()) << said.text();
    // rfind with position 0 can match only at the start, so this tests the beginning of the line.
    // The reason after the colon is left open.
    EXPECT_EQ(0u, lines[0].rfind("Picture " + folder + " not used: ", 0)) << lines[0];
    EXPECT_EQ(0, level(unreadable->handle(), 0, GL_TEXTURE_WIDTH));
}

TEST_F(TextureTest, RegistryKeepsCreationOrderHandsOutCopiesAndForgetsDestroyedTextures) {
    const std::string path = pictures.save("plain.bmp", FIF_BMP, 24, 3, 2, gradient);
    const std::vector<GLuint> before = getTextureHandles();

    auto first = std::make_unique<Texture>(path, registry(), pelk::testConsole());
    // A texture without a picture takes its place in the list like the others.
    auto second = std::make_unique<Texture>(pictures.dir + "/missing.jpg", registry(), pelk::testConsole());
    auto third = std::make_unique<Texture>(path, registry(), pelk::testConsole());  // same file, its own texture

    std::vector<GLuint> expected = before;
    expected.insert(expected.end(), {first->handle(), second->handle(), third->handle()});
    std::vector<GLuint> handles = getTextureHandles();
    EXPECT_EQ(expected, handles);
    EXPECT_NE(first->handle(), third->handle());

    handles.clear();
    EXPECT_EQ(expected, getTextureHandles()) << "the caller's copy is its own";

    // The name is kept because the object is gone when OpenGL is asked about it.
    const GLuint gone = second->handle();
    second.reset();
    EXPECT_FALSE(glIsTexture(gone));
    // Removing the middle entry also shows that the textures around it keep their order.
    expected.erase(std::find(expected.begin(), expected.end(), gone));
    EXPECT_EQ(expected, getTextureHandles());

    first.reset();
    third.reset();
    EXPECT_EQ(before, getTextureHandles());
}

// Every user of a picture file holds the same texture; it is listed once while
// anyone holds it and is deleted and unlisted with its last user, so a reused
// name can never appear twice.
TEST_F(TextureTest, SharedTextureIsOnePerPictureListedOnceAndGoesWithItsLastUser) {
    const std::string path = pictures.save("shared.png", FIF_PNG, 32, 4, 4, gradient);
    const std::vector<GLuint> before = getTextureHandles();
    // Counts entries instead of searching for one, so a texture listed twice would show.
    const auto listed = [this](GLuint name) {
        const std::vector<GLuint> handles = getTextureHandles();
        return std::count(handles.begin(), handles.end(), name);
    };

    std::shared_ptr<Texture> first = assets.texture(path);
    std::shared_ptr<Texture> second = assets.texture(path);
    ASSERT_EQ(first, second);
    const GLuint name = first->handle();
    EXPECT_EQ(4, level(name, 0, GL_TEXTURE_WIDTH));
    EXPECT_EQ(1, listed(name));
    EXPECT_EQ(before.size() + 1, getTextureHandles().size());

    first.reset();
    EXPECT_TRUE(glIsTexture(name)) << "the other user still draws with it";
    EXPECT_EQ(1, listed(name));

    second.reset();
    // This holds only if the assets do not own the texture themselves: a strong reference kept
    // there would leave it alive after its last user.
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(before, getTextureHandles());

    // The next demand reads the file again into a fresh texture.
    std::shared_ptr<Texture> again = assets.texture(path);
    EXPECT_EQ(4, level(again->handle(), 0, GL_TEXTURE_WIDTH));
    EXPECT_EQ(1, listed(again->handle()));
    EXPECT_EQ(before.size() + 1, getTextureHandles().size());
}

// The filter keys reach shared, unshared and unreadable textures alike, each once.
TEST_F(TextureTest, FilterSwitchReachesEveryLiveTextureSharedOrNot) {
    const std::string path = pictures.save("filtered.png", FIF_PNG, 32, 4, 4, gradient);
    std::shared_ptr<Texture> sharedA = assets.texture(path);
    std::shared_ptr<Texture> sharedB = assets.texture(path);
    std::shared_ptr<Texture> missing = assets.texture(pictures.dir + "/absent.png");
    Texture own(path, registry(), pelk::testConsole());
    EXPECT_EQ(0, level(missing->handle(), 0, GL_TEXTURE_WIDTH)) << "an unreadable picture gives an empty texture";
    EXPECT_NE(own.handle(), sharedA->handle());

    // sharedB is left out because it has the same name as sharedA.
    const GLuint names[] = {sharedA->handle(), missing->handle(), own.handle()};
    const struct {
        // Pointer to a member function, so one loop can run both switches.
        void (TextureRegistry::*set)(bool) const;
        GLenum what;
        GLint nearest, smooth;
    } cases[] = {
        {&TextureRegistry::setMagnification, GL_TEXTURE_MAG_FILTER, GL_NEAREST, GL_LINEAR},
        {&TextureRegistry::setMinification, GL_TEXTURE_MIN_FILTER, GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
    };
    // Each filter goes to nearest and then back to smooth, so both directions are seen to change
    // the texture and the test ends with the smooth filters.
    for (const auto& c : cases) {
        (registry().*c.set)(true);
        for (GLuint name : names) EXPECT_EQ(c.nearest, parameter(name, c.what)) << "texture " << name;
        (registry().*c.set)(false);
        for (GLuint name : names) EXPECT_EQ(c.smooth, parameter(name, c.what)) << "texture " << name;
    }
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// Two owners (the game and a test, or two games) share nothing: each has its own
// texture of a file, lists only its own and switches only its own filters.
TEST_F(TextureTest, EachOwnerKeepsItsOwnTexturesAndFilterSwitch) {
    const std::string path = pictures.save("owners.png", FIF_PNG, 32, 4, 4, gradient);
    // Asked for the same path below, so a difference in the textures can come only from the owner.
    SceneAssets other{pelk::testConsole()};
    const std::shared_ptr<Texture> mine = assets.texture(path);
    const std::shared_ptr<Texture> theirs = other.texture(path);
    ASSERT_NE(mine, theirs);
    EXPECT_NE(mine->handle(), theirs->handle());
    // The whole list is compared, so a texture of the other owner in it would fail the test.
    EXPECT_EQ(std::vector<GLuint>{mine->handle()}, getTextureHandles());
    EXPECT_EQ(std::vector<GLuint>{theirs->handle()}, other.textures().handles());

    registry().setMagnification(true);
    EXPECT_EQ(GL_NEAREST, parameter(mine->handle(), GL_TEXTURE_MAG_FILTER));
    // Unchanged from the filter the texture was created with, though the other owner has just
    // switched its own.
    EXPECT_EQ(GL_LINEAR, parameter(theirs->handle(), GL_TEXTURE_MAG_FILTER));
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

}  // namespace
}  // namespace pelk
