#pragma once
#include "platform/WindowSize.h"
#include "game/race/RaceRules.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>

namespace pelk {

class SceneAssets;
class ShaderProgram;
class Texture;

// The start, win and lose screens of the race referee: the pictures that show the
// outcome of the race's rules, which it reads but does not own (the game does, and
// gives the same rules to the controller and the simulation).
class MyCollision {
public:
    MyCollision(RaceRules& rules, WindowSize window, SceneAssets& assets);
    ~MyCollision();
    MyCollision(const MyCollision&) = delete;
    MyCollision& operator=(const MyCollision&) = delete;

    void drawStartScreen();
    void drawWinScreen();
    void drawLoseScreen();
    // A black see-through rectangle over the picture, in drawText's 800 x 600 units, so
    // text written after it reads over any part of the picture. Writes no depth.
    void drawDarkBand(int x, int y, int width, int height, float opacity = 0.6f);
    // Draws the three screens and the band once into a single pixel of the back buffer:
    // the driver readies a picture and its drawing code at their first use, so this puts
    // that cost in setup instead of the first frame of each screen. GL state is kept.
    void prepareScreens();

    RaceRules& rules;
    int viewportWidth = 0;
    int viewportHeight = 0;
    std::shared_ptr<Texture> startScreenTexture;
    std::shared_ptr<Texture> winScreenTexture;
    std::shared_ptr<Texture> loseScreenTexture;
    std::unique_ptr<ShaderProgram> screenProgram;
    std::unique_ptr<ShaderProgram> bandProgram;
    GLuint vertexArray() const { return quadVertexArray.get(); }
    GLuint quadBuffer() const { return quad.get(); }

private:
    void drawScreen(Texture* texture, GLbitfield clearMask);

    GlVertexArray quadVertexArray;
    GlBuffer quad;
};

}  // namespace pelk
