#pragma once
// The player's options as the game runs: read from their file at setup, put into the
// controller's parts, and saved whenever they change (V's choice of camera too).
#include "game/options/Options.h"
#include "game/options/OptionsFile.h"

namespace pelk {

class Controls;

class PlayerOptions {
public:
    // Reads the file (the defaults where it cannot be read).
    explicit PlayerOptions(OptionsFile file);

    const Options& current() const { return options; }
    // The mouse look's speed and direction, the follow camera, the put-back after a fall and the race keys.
    void applyTo(Controls& controls) const;
    // New options: applied to controls and saved when they differ from the current ones.
    // True when they differed.
    bool change(const Options& changed, Controls& controls);
    // The options screen: applied at once, saved only by keep().
    void preview(const Options& changed, Controls& controls);
    // Saves what preview() changed, if anything.
    void keep();
    // Once per update: V toggled the follow camera; the choice is kept.
    void keepCamera(Controls& controls);

    const OptionsFile& file() const { return optionsFile; }

private:
    OptionsFile optionsFile;
    Options options;
    bool unsaved = false;  // preview() changed them since the last save
};

}  // namespace pelk
