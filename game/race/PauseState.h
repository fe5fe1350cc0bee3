#pragma once
#include "game/race/GameEvent.h"
#include "game/input/KeyBindings.h"

#include <string>
#include <vector>

namespace pelk {

class RaceRules;

// P in a race: the world is not stepped, so the race clock (its sub-steps), the marble
// and the sound stop where they are and go on from there on the next P. Enter, N and E
// keep what they do: the race they start or leave is not paused any more. Borrows the referee.
class PauseState {
public:
    // Paused and Resumed are reported to events.
    PauseState(RaceRules* referee, GameEvents& events);

    // P: pauses a race being run (not in the editor), or resumes the paused one.
    void toggle(bool editing);
    // After the keys of an update, with what they did so far: a paused race that was
    // restarted (RaceStarted), ended by B (WinScreenShown) or left for the editor
    // (EditorEntered) goes on; Resumed is appended to happened.
    void settle(GameEvents& happened);
    bool paused() const { return on; }

    // The overlay's lines, top to bottom, naming the player's pause key.
    static std::vector<std::string> overlayLines(const KeyBindings& keys = KeyBindings{});

private:
    void resume(GameEvents& into);

    RaceRules* referee;
    GameEvents& events;
    bool on = false;
};

}  // namespace pelk
