/*
 * Draws a line of text as textured squares cut from a bitmap font. Each drawText call builds two
 * triangles per character on the CPU, replaces the contents of both buffers and draws them at
 * once, so nothing carries over from one line to the next. If drawnLines is set, the call is also
 * recorded there.
 */
#include "effects/TextRenderer.h"

#include "platform/DataPaths.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

#include <glm/glm.hpp>

#include <cstring>
#include <vector>

namespace pelk {

TextRenderer::TextRenderer(SceneAssets& assets) {
    textProgram = std::make_unique<ShaderProgram>(data::shader("Text.vert"), data::shader("Text.frag"));
    fontTexture = assets.texture(data::texture("MyFont.bmp"));
    positionBufferHandle = GlBuffer::create();
    uvBufferHandle = GlBuffer::create();
    vertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray.get());
    glBindVertexArray(0);
    samplerLocation = textProgram->uniform("myTextureSampler");
}

TextRenderer::~TextRenderer() = default;

// x and y give the line's lower left corner, with y growing upward. Characters are size wide and
// size high and advance by size; a line break is treated like any other character and does not
// start a new line.
void TextRenderer::drawText(const char* text, int x, int y, int size) {
    glBindVertexArray(vertexArray.get());

    // Null text counts as empty: no vertices are drawn and nothing is recorded, but the GL state
    // still changes as for a full line.
    const size_t length = text ? std::strlen(text) : 0;
    if (drawnLines && length > 0) drawnLines->push_back({text, x, y, size});
    std::vector<glm::vec2> positions;
    std::vector<glm::vec2> uvs;
    positions.reserve(length * 6);
    uvs.reserve(length * 6);
    for (size_t i = 0; i < length; ++i) {
        // With x = 10 and size = 20, the third character (i = 2) starts 40 further on, at 50.
        const int step = static_cast<int>(i) * size;
        const glm::vec2 topLeft(static_cast<float>(x + step), static_cast<float>(y + size));
        const glm::vec2 topRight(static_cast<float>(x + step + size), static_cast<float>(y + size));
        const glm::vec2 bottomRight(static_cast<float>(x + step + size), static_cast<float>(y));
        const glm::vec2 bottomLeft(static_cast<float>(x + step), static_cast<float>(y));
        // Both triangles run counter-clockwise with y upward, so they survive back-face culling.
        positions.insert(positions.end(), {topLeft, bottomLeft, topRight, bottomRight, topRight, bottomLeft});

        // Signed codes: 128..255 land on negative cells, which repeat wrapping folds back.
        const int code = static_cast<signed char>(text[i]);
        // A cell is 1/16 = 0.0625 wide. 'A' is 65, so column 65 % 16 = 1 and row 65 / 16 = 4 give
        // u = 0.0625 and v = 0.25.
        const float u = static_cast<float>(code % 16) * 0.0625f;
        const float v = static_cast<float>(code / 16) * 0.0625f;
        const float d = 0.0625f;
        // The same corner order as the positions, or the glyph would be scrambled. The top corners
        // take the smaller v, as rows count downward through the atlas.
        uvs.insert(uvs.end(), {glm::vec2(u, v), glm::vec2(u, v + d), glm::vec2(u + d, v), glm::vec2(u + d, v + d),
                               glm::vec2(u + d, v), glm::vec2(u, v + d)});
    }

    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec2)), positions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, uvBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs.size() * sizeof(glm::vec2)), uvs.data(),
                 GL_STATIC_DRAW);

    glUseProgram(textProgram->programHandle());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture->handle());
    glUniform1i(samplerLocation, 0);

    scene::VertexLayout::feed(0, positionBuffer(), 2);
    scene::VertexLayout::feed(1, uvBuffer(), 2);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size()));
    glDisable(GL_BLEND);

    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindVertexArray(0);
}

}  // namespace pelk
