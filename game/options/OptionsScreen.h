#pragma once
// O on the start screen or over a paused race: the player's options, one per line.
// Up and Down choose a line, Left and Right change its value; Escape or O closes the
// screen and hands back what was chosen. While it is open it takes every key it reads,
// and the game below it does not run. Takes the frame's keys (each acts once per press).
// The race keys have a line each: Enter there waits for the new key, Escape cancels the wait.
#include "game/input/KeyCapture.h"
#include "game/options/Options.h"

#include <string>
#include <vector>

namespace pelk {

class Input;

class OptionsScreen {
public:
    // keys: the player's keyboard, borrowed.
    explicit OptionsScreen(Input* keys);

    // Once per frame. mayOpen: the start screen or a paused race is shown. While open,
    // the keys change edited. True on the frame the screen closes: edited is then final.
    bool update(bool mayOpen, Options& edited);
    bool open() const { return shown; }
    int selected() const { return line; }

    // The lines drawn: a title, then one per option with its value ("> " marks the
    // chosen one), then how to use the screen. Each fits the 800-wide screen at size 16 from x 20.
    std::vector<std::string> lines(const Options& options) const;
    static constexpr int firstKeyLine = 12;  // the race keys' lines follow the others
    static constexpr int optionCount = firstKeyLine + KeyBindings::count;
    bool waitingForKey() const { return capture.waiting(); }
    // Window sizes Left and Right step through (the size in the file stays when it is another).
    static const int windowSizes[][2];
    static constexpr int windowSizeCount = 6;

    // The keys the screen itself reads (O, Escape, the arrows, Enter): none is a race key's to take.
    static std::vector<int> ownKeys();

    // One press of Left (-1) or Right (+1) on the option at index.
    static void change(Options& options, int index, int step);

private:
    bool pressed(const KeyFrame& frame, int key);

    // The key the player pressed for the binding on the chosen line: bound, or refused (message).
    void bind(Options& edited, int key);

    Input* keys;
    bool shown = false;
    int line = 0;
    bool down[7] = {};  // O, Escape, Up, Down, Left, Right, Enter as they were last frame
    KeyCapture capture;
    std::string message;  // why the last key pressed for a binding was refused
};

}  // namespace pelk
