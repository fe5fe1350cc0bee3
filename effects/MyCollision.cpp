/*
 * Draws full-window pictures and a see-through dark rectangle, both from one quad uploaded at
 * construction. The screen methods differ in picture and clear mask and share drawScreen, which
 * binds framebuffer 0 and sets the viewport itself. The band does neither: it lands in whatever
 * framebuffer and viewport are current, so the target must be set before it.
 */
#include "effects/MyCollision.h"

#include "platform/DataPaths.h"
#include "scene/FullScreenQuad.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace pelk {

MyCollision::MyCollision(RaceRules& raceRules, WindowSize window, SceneAssets& assets)
    : rules(raceRules), viewportWidth(window.width), viewportHeight(window.height) {
    quadVertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray());
    quad = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer());
    glBufferData(GL_ARRAY_BUFFER, sizeof(scene::fullScreenQuad), scene::fullScreenQuad, GL_STATIC_DRAW);
    scene::VertexLayout::feed(0, quadBuffer(), 3);
    glBindVertexArray(0);

    const std::string shaders = data::shaderFolder;
    screenProgram = std::make_unique<ShaderProgram>(shaders + "texture.vert", shaders + "texturePure.frag");
    bandProgram = std::make_unique<ShaderProgram>(shaders + "color.vert", shaders + "color.frag");

    const std::string pictures = data::textureFolder;
    startScreenTexture = assets.texture(pictures + "Startscreen.png");
    winScreenTexture = assets.texture(pictures + "YouWin.png");
    loseScreenTexture = assets.texture(pictures + "YouLose.png");
}

// Defined here because the header only forward-declares ShaderProgram, and deleting one needs the
// complete type.
MyCollision::~MyCollision() {
    startScreenTexture.reset();
    winScreenTexture.reset();
    loseScreenTexture.reset();
    screenProgram.reset();
    bandProgram.reset();
}

void MyCollision::drawStartScreen() { drawScreen(startScreenTexture.get(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

// Only depth is cleared, so the colours already in the window stay beneath the quad; the start
// screen wipes both.
void MyCollision::drawWinScreen() { drawScreen(winScreenTexture.get(), GL_DEPTH_BUFFER_BIT); }

void MyCollision::drawLoseScreen() { drawScreen(loseScreenTexture.get(), GL_DEPTH_BUFFER_BIT); }

void MyCollision::prepareScreens() {
    const int width = viewportWidth;
    const int height = viewportHeight;
    const GLboolean blending = glIsEnabled(GL_BLEND);
    // drawScreen takes its viewport from these members, so shrinking them confines the quads to
    // one pixel; they must be restored before any real draw.
    viewportWidth = 1;
    viewportHeight = 1;
    // The start screen's clear would otherwise reach the whole window.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    drawStartScreen();
    drawWinScreen();
    drawLoseScreen();
    drawDarkBand(0, 0, 1, 1);
    glDisable(GL_SCISSOR_TEST);
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height);
    if (blending) glEnable(GL_BLEND);
}

void MyCollision::drawScreen(Texture* texture, GLbitfield clearMask) {
    glBindVertexArray(vertexArray());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClear(clearMask);
    glUseProgram(screenProgram->programHandle());
    glActiveTexture(GL_TEXTURE0);
    // Without a texture, 0 is bound and the quad is still drawn.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->handle() : 0);
    glUniform1i(screenProgram->uniform("renderedTexture"), 0);
    // Fed again on each draw because the previous one left attribute 0 disabled in this vertex
    // array.
    scene::VertexLayout::feed(0, quadBuffer(), 3);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
}

// Coordinates count from the bottom left. For x 0, y 0, width 800, height 60 the centre becomes
// (0, -0.9) and the scale (1, 0.1): a full-width strip from -1 to -0.8 in clip space.
void MyCollision::drawDarkBand(int x, int y, int width, int height, float opacity) {
    // The quad spans clip space; the band is that quad moved and shrunk to the rectangle.
    const glm::vec2 halfScreen(400.0f, 300.0f);
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 centre = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f * size) / halfScreen -
                             glm::vec2(1.0f);
    const glm::vec2 scale = 0.5f * size / halfScreen;
    const glm::mat4 placed = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)),
                                        glm::vec3(scale, 1.0f));
    glBindVertexArray(vertexArray());
    glUseProgram(bandProgram->programHandle());
    glUniformMatrix4fv(bandProgram->uniform("MVP"), 1, GL_FALSE, glm::value_ptr(placed));
    glUniform3f(bandProgram->uniform("color"), 0.0f, 0.0f, 0.0f);
    glEnable(GL_BLEND);
    glBlendColor(0.0f, 0.0f, 0.0f, opacity);
    // The constant alpha sets the mix, whatever alpha the shader writes: at opacity 0.6 the black
    // leaves 40 percent of the picture's brightness.
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDepthMask(GL_FALSE);
    scene::VertexLayout::feed(0, quadBuffer(), 3);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blending ends switched off even if it was on before, so a caller that needs it must enable
    // it again, as prepareScreens() does.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace pelk
