#pragma once
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace pelk {

class SceneAssets;
class ShaderProgram;
class Texture;

// One line of bitmap-font text per call from the 16 x 16 atlas "MyFont.bmp".
class TextRenderer {
public:
    // One call's line: its text, left, bottom and glyph size in drawText's units.
    struct Drawn {
        std::string text;
        int x = 0;
        int y = 0;
        int size = 0;
    };

    explicit TextRenderer(SceneAssets& assets);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Leaves blending off with the alpha blend function set.
    void drawText(const char* text, int x, int y, int size);

    std::unique_ptr<ShaderProgram> textProgram;
    std::shared_ptr<Texture> fontTexture;
    // The last line's corners and atlas coordinates.
    GLuint positionBuffer() const { return positionBufferHandle.get(); }
    GLuint uvBuffer() const { return uvBufferHandle.get(); }
    GLint samplerLocation = -1;
    // While set (not owned), every line drawn is noted there: where a screen's text lands.
    std::vector<Drawn>* drawnLines = nullptr;

private:
    GlBuffer positionBufferHandle;
    GlBuffer uvBufferHandle;
    GlVertexArray vertexArray;
};

}  // namespace pelk
