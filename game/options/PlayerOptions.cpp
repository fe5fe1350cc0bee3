/*
 * Holds the current options and keeps the controls and the file in step with them. change()
 * applies and saves at once, while preview() only applies and sets unsaved, which keep() later
 * clears by saving.
 */
#include "game/options/PlayerOptions.h"

#include "game/Controls.h"

#include <utility>

namespace pelk {

// Relies on optionsFile being declared before options, since load() runs on the member already
// built.
PlayerOptions::PlayerOptions(OptionsFile file) : optionsFile(std::move(file)), options(optionsFile.load()) {}

void PlayerOptions::applyTo(Controls& controls) const {
    ChaseCamera& camera = controls.camera();
    // Scales the default, not the present speed, so applying repeatedly does not compound.
    camera.mouseSpeed = ChaseCamera::defaultMouseSpeed * options.mouseSensitivity;
    camera.invertVertical = options.invertVerticalLook;
    controls.following().on = options.camera == Options::Camera::Follow;
    controls.following().keepFixedInView = options.keepInView;
    controls.autoPuttingBack().on = options.putBackAfterFall;
    controls.bindRaceKeys(options.keys);
}

bool PlayerOptions::change(const Options& changed, Controls& controls) {
    if (changed == options) return false;
    options = changed;
    applyTo(controls);
    unsaved = false;
    optionsFile.save(options);
    return true;
}

void PlayerOptions::preview(const Options& changed, Controls& controls) {
    if (changed == options) return;
    options = changed;
    applyTo(controls);
    unsaved = true;
}

void PlayerOptions::keep() {
    if (!unsaved) return;
    unsaved = false;
    optionsFile.save(options);
}

void PlayerOptions::keepCamera(Controls& controls) {
    const Options::Camera shown = controls.following().on ? Options::Camera::Follow : Options::Camera::Fixed;
    if (shown == options.camera) return;
    // Edits a copy: setting options.camera directly would make change() see no difference and skip
    // the save.
    Options changed = options;
    changed.camera = shown;
    change(changed, controls);
}

}  // namespace pelk
