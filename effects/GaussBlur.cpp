#include "effects/GaussBlur.h"

#include "scene/FullScreenQuad.h"
#include "platform/Console.h"
#include "scene/ShaderProgram.h"
#include "scene/VertexLayout.h"

#include <array>
#include <vector>

namespace pelk {

namespace {

constexpr int acrossReachOf = GaussBlur::acrossReach;
constexpr int upDownReachOf = GaussBlur::upDownReach;

// RGBA8, clamped: the blur reads exact texels (nearest); only a halved glow is filtered.
void allocateColourTexture(GLuint texture, int width, int height, GLint filter) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

GlRenderbuffer makeDepthRenderbuffer(int width, int height) {
    GlRenderbuffer renderbuffer = GlRenderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    return renderbuffer;
}

// Triangles of (x, y, z) on attribute 0, drawn inside the bound vertex array.
void drawQuad(GLuint buffer, GLint firstVertex = 0, GLsizei vertexCount = 6) {
    scene::VertexLayout::feed(0, buffer, 3);
    glDrawArrays(GL_TRIANGLES, firstVertex, vertexCount);
    glDisableVertexAttribArray(0);
}

// Each pass writes colour times alpha (it blends onto black), so a pass's
// colour needs the alpha before it one reach farther out than the colour has
// spread. The colour has spread (8, 0), (8, 6), (16, 6) pixels after the
// three passes; the last pass needs the alpha of the second to (24, 6), the
// second that of the first to (24, 12). Each pass is exact that far out.
// At half resolution each blur texel is two window pixels, and halving the glow
// moves a pixel up to one more: the tiles, kept in window pixels, reach that much farther.
std::array<GlowTiles::Reach, GlowTiles::passes> glowReaches(Options::Bloom bloom) {
    const int scale = bloom == Options::Bloom::Half ? 2 : 1;
    const int margin = scale - 1;
    const int across = scale * acrossReachOf, upDown = scale * upDownReachOf;
    return {{{3 * across + margin, 2 * upDown + margin},
             {3 * across + margin, upDown + margin},
             {2 * across + margin, upDown + margin}}};
}

}  // namespace

GaussBlur::GaussBlur(WindowSize window, platform::Log& log, Options::Bloom chosen)
    : bloom(chosen), glowTiles(window.width, window.height, glowReaches(chosen)) {
    width = window.width;
    height = window.height;
    const bool half = bloom == Options::Bloom::Half;
    blurWidth = half ? (width + 1) / 2 : width;
    blurHeight = half ? (height + 1) / 2 : height;

    vertexArray = GlVertexArray::create();
    quadBuffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(scene::fullScreenQuad), scene::fullScreenQuad, GL_STATIC_DRAW);
    if (drawsIntoWindow()) return;

    sceneTextureHandle = GlTexture::create();
    allocateColourTexture(sceneTexture(), width, height, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    blurSourceTextureHandle = GlTexture::create();
    allocateColourTexture(blurSourceTexture(), width, height, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    depthRenderbuffers[0] = makeDepthRenderbuffer(width, height);

    glBindVertexArray(vertexArray.get());
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    sceneFramebufferHandle = GlFramebuffer::create();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, blurSourceTexture(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffers[0].get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log.say("Fehler bei FBO anlegen");
        platform::fatalExit(-1);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);

    tileBuffer = GlBuffer::create();  // filled each race frame with the tiles near the glow

    glBindVertexArray(vertexArray.get());
    for (GlFramebuffer& framebuffer : pingPongFramebufferHandles) framebuffer = GlFramebuffer::create();
    for (GlTexture& texture : pingPongTextureHandles) texture = GlTexture::create();
    // Halved, the composite stretches the glow back over the window: filtered.
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPongFramebuffer(i));
        allocateColourTexture(pingPongTexture(i), blurWidth, blurHeight, half ? GL_LINEAR : GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pingPongTexture(i), 0);
        depthRenderbuffers[1 + i] = makeDepthRenderbuffer(blurWidth, blurHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthRenderbuffers[1 + i].get());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

GaussBlur::~GaussBlur() = default;

void GaussBlur::clearScene() {
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    if (drawsIntoWindow()) {
        // The scene's alpha is no part of the picture: the window keeps alpha 1 (as the
        // composite writes it), so no compositor shows the desktop through the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        GLfloat clearColour[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        return;
    }
    for (GLenum attachment : both) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
        glViewport(0, 0, width, height);
        glDrawBuffer(attachment);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    glViewport(0, 0, width, height);
    glDrawBuffers(2, both);
}

void GaussBlur::drawPictureOnly() const {
    if (!drawsIntoWindow()) glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

void GaussBlur::drawPictureAndGlow() const {
    const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    if (!drawsIntoWindow()) glDrawBuffers(2, both);
}

void GaussBlur::blur(const ShaderProgram& gaussProgram) {
    if (drawsIntoWindow()) {
        glowTiles.addEverything();
        return;
    }
    const bool half = bloom == Options::Bloom::Half;
    if (half) {
        // The glow halved into the first pass's source (the second pass's target).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer());
        glReadBuffer(GL_COLOR_ATTACHMENT1);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pingPongFramebuffer(0));
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, blurWidth, blurHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(vertexArray.get());
    horizontal = true;
    glUseProgram(gaussProgram.programHandle());
    // The glow is blended onto the cleared targets whatever the particles left
    // switched: their blending key must not change the glow of everything else.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A flat quad on a just-cleared depth buffer always passes: testing and
    // writing depth would only cost a memory pass.
    const GLboolean depthTesting = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);

    // The whole window as one quad, or each pass's tiles near the glow.
    GLuint shaded = quadBuffer.get();
    GLint firstVertex[GlowTiles::passes] = {0, 0, 0};
    GLsizei vertexCount[GlowTiles::passes] = {6, 6, 6};
    if (!shadeEverywhere && !glowTiles.everything()) {
        std::size_t total = 0;
        for (int pass = 0; pass < GlowTiles::passes; ++pass) total += glowTiles.triangles(pass).size();
        glBindBuffer(GL_ARRAY_BUFFER, tileBuffer.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(float)), nullptr, GL_STREAM_DRAW);
        std::size_t offset = 0;
        for (int pass = 0; pass < GlowTiles::passes; ++pass) {
            const std::vector<float>& tiles = glowTiles.triangles(pass);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(float)),
                            static_cast<GLsizeiptr>(tiles.size() * sizeof(float)), tiles.data());
            firstVertex[pass] = static_cast<GLint>(offset / 3);
            vertexCount[pass] = static_cast<GLsizei>(tiles.size() / 3);
            offset += tiles.size();
        }
        shaded = tileBuffer.get();
    }

    // Horizontal into 1 from the glow image, vertical into 0, horizontal into 1.
    for (int pass = 0; pass < 3; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, pingPongFramebuffer(horizontal ? 1 : 0));
        glViewport(0, 0, blurWidth, blurHeight);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        // The halved glow in the second pass's target is read by the first pass alone.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glActiveTexture(GL_TEXTURE0);
        const GLuint source = pass == 0 ? (half ? pingPongTexture(0) : blurSourceTexture())
                                        : pingPongTexture(horizontal ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(gaussProgram.uniform("image"), 0);
        glUniform1i(gaussProgram.uniform("horizontal"), horizontal ? 1 : 0);

        if (vertexCount[pass] > 0) drawQuad(shaded, firstVertex[pass], vertexCount[pass]);
        horizontal = !horizontal;
    }
    glowTiles.addEverything();
    if (depthTesting) glEnable(GL_DEPTH_TEST);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

void GaussBlur::composite(const ShaderProgram& textureProgram) {
    if (drawsIntoWindow()) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);  // the scene's own, from clearScene()
        return;
    }
    glBindVertexArray(vertexArray.get());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(textureProgram.programHandle());
    const GLint renderedLocation = textureProgram.uniform("renderedTexture");
    const GLint gaussianLocation = textureProgram.uniform("gaussianTexture");

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture());
    glUniform1i(renderedLocation, 0);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, pingPongTexture(horizontal ? 0 : 1));
    glUniform1i(gaussianLocation, 1);

    // The composite writes alpha 1, so blending would hand back its colour
    // unchanged, at the price of reading the whole window first.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    const GLboolean depthTesting = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);  // as in the blur: the quad would always pass
    drawQuad(quadBuffer.get());
    if (blending) glEnable(GL_BLEND);
    if (depthTesting) glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace pelk
