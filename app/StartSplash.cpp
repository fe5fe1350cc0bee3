/*
 * Uploads one picture and a two-triangle quad to OpenGL when constructed, then paints them over
 * the default framebuffer on each draw. The constructor prepares the vertex array, shader program
 * and texture that draw() binds again, so the GL context must be current for both. The window size
 * is copied at construction and sets the viewport from then on.
 */
#include "app/StartSplash.h"

#include "platform/DataPaths.h"
#include "scene/FullScreenQuad.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

#include <string>

namespace pelk {

StartSplash::StartSplash(WindowSize size, platform::Log& log) : window(size) {
    vertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray.get());
    quadBuffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(scene::fullScreenQuad), scene::fullScreenQuad, GL_STATIC_DRAW);
    glBindVertexArray(0);
    const std::string shaders = data::shaderFolder;
    program = std::make_unique<ShaderProgram>(shaders + "texture.vert", shaders + "texturePure.frag");
    int width = 0;
    int height = 0;
    const auto pixels = loadImageRGBA(std::string(data::textureFolder) + "Startscreen.png", width, height, log);
    picture = GlTexture::create();
    glBindTexture(GL_TEXTURE_2D, picture.get());
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and the picture would not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An unreadable picture leaves an empty texture: the window is then black, as before.
    if (pixels) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Defined here, where ShaderProgram is a complete type, because the unique_ptr must be able to
// delete it.
StartSplash::~StartSplash() = default;

void StartSplash::draw() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.width, window.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindVertexArray(vertexArray.get());
    glUseProgram(program->programHandle());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.get());
    glUniform1i(program->uniform("renderedTexture"), 0);
    scene::VertexLayout::feed(0, quadBuffer.get(), 3);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace pelk
