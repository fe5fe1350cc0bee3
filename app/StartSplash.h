#pragma once
// The start screen's picture, shown the moment the window opens, before the rest of
// the game is built: a player sees the game at once instead of a black window.
// The picture is shown at the window's own size, so it needs no mipmaps: its texture
// is its own, decoded and uploaded once, outside the filter keys' registry.
#include "platform/Log.h"
#include "platform/WindowSize.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>

namespace pelk {

class ShaderProgram;

class StartSplash {
public:
    // log (not owned): where the picture that cannot be read is said.
    StartSplash(WindowSize window, platform::Log& log);
    ~StartSplash();
    StartSplash(const StartSplash&) = delete;
    StartSplash& operator=(const StartSplash&) = delete;

    // Draws the picture over the whole window into the back buffer; the caller presents it.
    void draw() const;

private:
    WindowSize window;
    GlVertexArray vertexArray;
    GlBuffer quadBuffer;
    std::unique_ptr<ShaderProgram> program;
    GlTexture picture;
};

}  // namespace pelk
