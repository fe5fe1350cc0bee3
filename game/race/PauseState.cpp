/*
 * Keeps a single paused flag that toggle sets or clears and settle can only clear. toggle reports
 * to the events given at construction, while settle appends to the list it has just read.
 */
#include "game/race/PauseState.h"

#include "game/race/RaceRules.h"

namespace pelk {

PauseState::PauseState(RaceRules* rules, GameEvents& pending) : referee(rules), events(pending) {}

void PauseState::toggle(bool editing) {
    if (on) {
        resume(events);
        return;
    }
    if (!referee || referee->state != GameState::Playing || editing) return;
    on = true;
    events.push_back({GameEventKind::Paused});
}

void PauseState::settle(GameEvents& happened) {
    if (!on) return;
    for (const GameEvent& event : happened) {
        if (event.kind == GameEventKind::RaceStarted || event.kind == GameEventKind::WinScreenShown ||
            event.kind == GameEventKind::EditorEntered) {
            // Appending to happened can invalidate the iterators of this loop, so it must return
            // at once; one Resumed is enough anyway.
            return resume(happened);
        }
    }
}

void PauseState::resume(GameEvents& into) {
    on = false;
    into.push_back({GameEventKind::Resumed});
}

std::vector<std::string> PauseState::overlayLines(const KeyBindings& keys) {
    return {"Paused", KeyBindings::keyName(keys.key(Action::TogglePause)) + "  resume", "Enter  restart", "Escape  quit"};
}

}  // namespace pelk
