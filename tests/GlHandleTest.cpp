#include "scene/GlHandle.h"
#include "tests/support/GlContext.h"

#include <gtest/gtest.h>

#include <utility>

namespace pelk {
namespace {

class GlHandleTest : public test::GlTest {};

// A generated name becomes an object only at its first bind.
GlBuffer boundBuffer() {
    GlBuffer buffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

GlTexture boundTexture() {
    GlTexture texture = GlTexture::create();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

TEST_F(GlHandleTest, DestructionDeletesTheNameAndAMovedFromHandleDeletesNothing) {
    GLuint name = 0;
    {
        GlBuffer kept;
        {
            GlBuffer made = boundBuffer();
            name = made.get();
            ASSERT_TRUE(glIsBuffer(name));
            kept = std::move(made);
            EXPECT_EQ(made.get(), 0u);
            EXPECT_FALSE(made);
        }
        EXPECT_TRUE(glIsBuffer(name)) << "the moved-from handle deleted the name";
        EXPECT_EQ(kept.get(), name);
        GlBuffer movedAgain(std::move(kept));
        EXPECT_EQ(kept.get(), 0u);
        EXPECT_TRUE(glIsBuffer(name));
    }
    EXPECT_FALSE(glIsBuffer(name)) << "the last owner left the name alive";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlHandleTest, AssigningOrResettingDeletesTheNameHeldBefore) {
    GlTexture texture = boundTexture();
    const GLuint first = texture.get();
    texture = boundTexture();
    const GLuint second = texture.get();
    EXPECT_NE(first, second);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_TRUE(glIsTexture(second));
    GlTexture& same = texture;
    texture = std::move(same);  // onto itself: keeps the name
    EXPECT_TRUE(glIsTexture(second));
    EXPECT_EQ(texture.get(), second);
    texture.reset();
    EXPECT_EQ(texture.get(), 0u);
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace pelk
