#pragma once
#include "platform/WindowSize.h"
#include "game/RaceRules.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>

namespace pelk {

class ShaderProgram;
class Texture;

// The race referee and the owner of the start, win and lose screens: the race's
// rules (RaceRules) and the pictures that show their outcome.
class MyCollision : public RaceRules {
public:
    MyCollision(scene::SceneObject* marble, std::vector<scene::Ring*>* rings, WindowSize window);
    ~MyCollision() override;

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
