/*
 * Flips a flag for each one-shot key press, in two groups that can be run separately. Texture
 * filter and mute switches also push an event, while the other flags are only stored.
 */
#include "game/race/DebugSwitches.h"

#include "game/input/ActionPresses.h"

namespace pelk {

DebugSwitches::DebugSwitches(ActionPresses& keys, GameEvents& pending) : presses(keys), events(pending) {}

void DebugSwitches::drawingKeys(std::uint32_t now) {
    if (presses.oneShot(Action::ToggleStats, now)) showStats = !showStats;
    if (presses.oneShot(Action::ToggleWireframe, now)) wireframe = !wireframe;
    // The two filter switches are independent, so pressing both in one call pushes two events.
    if (presses.oneShot(Action::ToggleNearestMagnification, now)) {
        nearestMagnification = !nearestMagnification;
        events.push_back({GameEventKind::TextureFiltersChanged});
    }
    if (presses.oneShot(Action::ToggleNearestMinification, now)) {
        nearestMinification = !nearestMinification;
        events.push_back({GameEventKind::TextureFiltersChanged});
    }
    if (presses.oneShot(Action::ToggleParticleBlending, now)) particleBlending = !particleBlending;
    if (presses.oneShot(Action::ToggleFrustumCulling, now)) frustumCulling = !frustumCulling;
}

void DebugSwitches::ghostAndSoundKeys(std::uint32_t now) {
    if (presses.oneShot(Action::ToggleGhost, now)) showGhost = !showGhost;
    if (presses.oneShot(Action::ToggleAuthorGhost, now)) showAuthorGhost = !showAuthorGhost;
    if (presses.oneShot(Action::ToggleMute, now)) {
        // The flag flips before its event is pushed, so whoever handles the event finds the new
        // value.
        soundMuted = !soundMuted;
        events.push_back({GameEventKind::MuteToggled});
    }
}

}  // namespace pelk
