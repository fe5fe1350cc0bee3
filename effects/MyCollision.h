#pragma once
#include "platform/WindowSize.h"
#include "game/RaceRules.h"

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

    int viewportWidth = 0;
    int viewportHeight = 0;
    std::shared_ptr<Texture> startScreenTexture;
    std::shared_ptr<Texture> winScreenTexture;
    std::shared_ptr<Texture> loseScreenTexture;
    std::unique_ptr<ShaderProgram> screenProgram;
    GLuint vertexArray = 0;
    GLuint quadBuffer = 0;

private:
    void drawScreen(Texture* texture, GLbitfield clearMask);
};

}  // namespace pelk
