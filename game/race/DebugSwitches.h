#pragma once
#include "game/race/GameEvent.h"

#include <cstdint>

namespace pelk {

class ActionPresses;

// The switches that change how the game is shown and heard, not what is raced: F2 F3
// F4 F5 F9 F8 for the drawing, G for the ghost, M for the sound. The game applies the
// texture filters (TextureFiltersChanged): the simulation makes no GL calls.
class DebugSwitches {
public:
    DebugSwitches(ActionPresses& presses, GameEvents& events);

    // F2 F3 F4 F5 F9 F8, in that order.
    void drawingKeys(std::uint32_t now);
    // G, F, then M.
    void ghostAndSoundKeys(std::uint32_t now);

    bool showStats = false;
    bool wireframe = false;
    bool nearestMagnification = false;
    bool nearestMinification = false;
    bool particleBlending = true;
    bool frustumCulling = false;
    bool showGhost = true;
    bool showAuthorGhost = true;  // F: the autopilot's run, the line to beat
    bool soundMuted = false;

private:
    ActionPresses& presses;
    GameEvents& events;
};

}  // namespace pelk
