#pragma once
#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace pelk {

class ShaderProgram;
class Texture;
namespace scene {
class SceneObject;
class Ring;
}  // namespace scene

enum class GameState : int { Start = 0, Playing = 1, Won = 2, Lost = 3 };

// The race referee and the owner of the start, win and lose screens.
class MyCollision {
public:
    explicit MyCollision(scene::SceneObject* marble);  // reads ringList and the window size
    virtual ~MyCollision();
    MyCollision(const MyCollision&) = delete;
    MyCollision& operator=(const MyCollision&) = delete;

    // Ring pickup within 1.0 of the marble; the race ends on the update after the last ring.
    void checkRace();
    bool isCollected(int index) const;
    std::string elapsedTimeText() const;  // empty unless Playing
    std::string bestTimeText(double milliseconds) const;
    std::string ringCountText() const;
    // mm:ss:hh (minutes wrap at 60, hh is hundredths of a second)
    static std::string formatTime(double milliseconds);

    void drawStartScreen();
    void drawWinScreen();
    void drawLoseScreen();

    std::vector<int> collectedRings;
    GameState state = GameState::Start;
    std::vector<scene::Ring*>* rings = nullptr;
    int viewportWidth = 0;
    int viewportHeight = 0;
    scene::SceneObject* marble = nullptr;
    std::unique_ptr<Texture> startScreenTexture;
    std::unique_ptr<Texture> winScreenTexture;
    std::unique_ptr<Texture> loseScreenTexture;
    std::unique_ptr<ShaderProgram> screenProgram;
    GLuint vertexArray = 0;
    GLuint quadBuffer = 0;
    float quadVertices[18] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    double raceStartTime = 0.0;  // tick count, milliseconds
    double bestTime = 0.0;

private:
    void drawScreen(Texture* texture, GLbitfield clearMask);
};

}  // namespace pelk
