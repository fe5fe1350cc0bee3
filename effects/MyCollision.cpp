#include "effects/MyCollision.h"

#include "platform/DataPaths.h"
#include "scene/FullScreenQuad.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

#include <string>

namespace pelk {

MyCollision::MyCollision(scene::SceneObject* marbleObject, std::vector<scene::Ring*>* courseRings, WindowSize window)
    : RaceRules(marbleObject, courseRings), viewportWidth(window.width), viewportHeight(window.height) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(scene::fullScreenQuad), scene::fullScreenQuad, GL_STATIC_DRAW);
    scene::VertexLayout::feed(0, quadBuffer, 3);
    glBindVertexArray(0);

    const std::string shaders = data::shaderFolder;
    screenProgram = std::make_unique<ShaderProgram>(shaders + "texture.vert", shaders + "texturePure.frag");

    const std::string pictures = data::textureFolder;
    startScreenTexture = Texture::shared(pictures + "Startscreen.png");
    winScreenTexture = Texture::shared(pictures + "YouWin.png");
    loseScreenTexture = Texture::shared(pictures + "YouLose.png");
}

MyCollision::~MyCollision() {
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    startScreenTexture.reset();
    winScreenTexture.reset();
    loseScreenTexture.reset();
    screenProgram.reset();
}

void MyCollision::drawStartScreen() { drawScreen(startScreenTexture.get(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void MyCollision::drawWinScreen() { drawScreen(winScreenTexture.get(), GL_DEPTH_BUFFER_BIT); }

void MyCollision::drawLoseScreen() { drawScreen(loseScreenTexture.get(), GL_DEPTH_BUFFER_BIT); }

void MyCollision::drawScreen(Texture* texture, GLbitfield clearMask) {
    glBindVertexArray(vertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClear(clearMask);
    glUseProgram(screenProgram->programHandle);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->handle : 0);
    glUniform1i(screenProgram->uniform("renderedTexture"), 0);
    scene::VertexLayout::feed(0, quadBuffer, 3);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
}

}  // namespace pelk
