#include "effects/MyCollision.h"

#include "app/Globals.h"
#include "platform/Clock.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "track/Ring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pelk {

namespace {

// raceStartTime keeps the tick count as a double; anything outside the counter's
// range (never set by the game) is read as 0 rather than overflowing the cast.
std::uint32_t toTicks(double ticks) {
    if (!(ticks >= 0.0 && ticks < 4294967296.0)) return 0;
    return static_cast<std::uint32_t>(ticks);
}

// Milliseconds since the race started, modulo 2^32, so a race across the
// counter's wrap never comes out negative.
double raceMilliseconds(double raceStartTime) {
    return static_cast<double>(platform::ticksBetween(toTicks(raceStartTime), platform::tickCount()));
}

// (value / divisor) truncated toward zero, modulo modulus; fmod keeps huge times from overflowing an integer.
int field(double value, double divisor, double modulus) {
    return static_cast<int>(std::fmod(std::trunc(value / divisor), modulus));
}

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

MyCollision::MyCollision(scene::SceneObject* marble)
    : rings(&ringList), viewportWidth(windowWidth), viewportHeight(windowHeight), marble(marble) {
    state = GameState::Start;
    collectedRings.clear();

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);

    screenProgram = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/texture.vert",
                                                    "PELK_Zorvel/Shader/texturePure.frag");

    startScreenTexture = std::make_unique<Texture>("PELK_Zorvel/Textures/Startscreen.png");
    winScreenTexture = std::make_unique<Texture>("PELK_Zorvel/Textures/YouWin.png");
    loseScreenTexture = std::make_unique<Texture>("PELK_Zorvel/Textures/YouLose.png");
}

MyCollision::~MyCollision() {
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    startScreenTexture.reset();
    winScreenTexture.reset();
    loseScreenTexture.reset();
    screenProgram.reset();
}

void MyCollision::checkRace() {
    if (!rings) return;
    if (!rings->empty() && state == GameState::Playing && collectedRings.size() == rings->size()) {
        const double raceTime = raceMilliseconds(raceStartTime);
        if (bestTime > raceTime) {
            bestTime = raceTime;
            state = GameState::Won;
        } else {
            state = GameState::Lost;
        }
        return;
    }
    if (!marble) return;
    const glm::vec3 marblePosition(marble->modelMatrix[3]);
    for (std::size_t i = 0; i < rings->size(); ++i) {
        const int index = static_cast<int>(i);
        if (isCollected(index)) continue;
        const glm::vec3 ringPosition((*rings)[i]->modelMatrix[3]);
        if (glm::distance(ringPosition, marblePosition) <= 1.0f) collectedRings.push_back(index);
    }
}

bool MyCollision::isCollected(int index) const {
    return std::find(collectedRings.begin(), collectedRings.end(), index) != collectedRings.end();
}

std::string MyCollision::formatTime(double milliseconds) {
    if (!std::isfinite(milliseconds)) milliseconds = 0.0;
    return twoDigits(field(milliseconds, 60000.0, 60.0)) + ":" + twoDigits(field(milliseconds, 1000.0, 60.0)) + ":" +
           twoDigits(field(milliseconds, 10.0, 100.0));
}

std::string MyCollision::elapsedTimeText() const {
    if (state != GameState::Playing) return {};
    return formatTime(raceMilliseconds(raceStartTime));
}

std::string MyCollision::bestTimeText(double milliseconds) const { return formatTime(milliseconds); }

std::string MyCollision::ringCountText() const {
    const std::size_t total = rings ? rings->size() : 0;
    return std::to_string(collectedRings.size()) + "/" + std::to_string(total);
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
    glUniform1i(glGetUniformLocation(screenProgram->programHandle, "renderedTexture"), 0);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(0);
    glBindVertexArray(0);
}

}  // namespace pelk
