// The screens, or the race frame: shadow pass, off-screen scene, blur, composite.
#include "app/Game.h"
#include "render/HudRenderer.h"
#include "render/RaceFrameRenderer.h"
#include "effects/MyCollision.h"

namespace pelk {

// The rules' state alone picks what is drawn. After a race the win or lose screen comes first and
// the result is drawn after it.
void Game::render() {
    switch (myCollision->rules.state) {
        case GameState::Start:
            myCollision->drawStartScreen();
            // True from drawOptions ends the frame here, so the course choice is not drawn along
            // with the options.
            if (hud->drawOptions(frame)) return;
            hud->drawCourseChoice();
            return;
        case GameState::Won:
            myCollision->drawWinScreen();
            hud->drawRaceResult();
            return;
        case GameState::Lost:
            myCollision->drawLoseScreen();
            hud->drawRaceResult();
            return;
        case GameState::Playing:
            raceFrameRenderer->draw(frame);
            return;
    }
}

}  // namespace pelk
