#pragma once
// The player's options, kept in one small text file:
//   zorvel-options 1
//   <key> = <value>
// one line per option, in any order. A key this game does not know, a value it cannot
// read or one out of range leaves that option at its default; what went wrong is said
// in one line, never more, and the file is rewritten whole on the next save.
// The race keys are "key.forward = 87" lines (GLFW key codes, as the keyboard's US
// layout places them); one bound twice or to a key the game keeps gets its default.
#include "game/options/Options.h"

#include <string>
#include <string_view>

namespace pelk {

class OptionsFile {
public:
    static constexpr const char* header = "zorvel-options 1";
    static constexpr std::size_t maxFileBytes = 64u * 1024u;

    explicit OptionsFile(std::string filePath);

    // Where the options live. An installed game: "$XDG_CONFIG_HOME/zorvel/options" (an
    // unset, empty or relative one means "$HOME/.config"); a run from the staged tree:
    // beside its data, dataFolder + "/options". Null pointers are unset variables.
    static std::string pathFor(bool installed, const char* xdgConfigHome, const char* home,
                               const std::string& dataFolder);
    // The same for this process: the launcher of an installed game sets ZORVEL_INSTALLED.
    static std::string playerPath(const std::string& dataFolder);

    // The options in the file; defaults where it has none, or cannot be read (one line).
    // say: false reads without a word (the same file is read again, aloud, later).
    Options load(bool say = true);
    // Writes options atomically, making the folder when there is none. False (one line) on
    // failure. A file load() found not to be an options file is first kept aside as
    // "<file>.unreadable[-N]"; one it could not read at all (a FIFO, no permission) is
    // never saved over. The file may be a link to a regular file the player owns.
    bool save(const Options& options);

    // Reads text over out: options it cannot read stay as they are in out; why lists them.
    // False when the text is not an options file at all.
    static bool parse(std::string_view text, Options& out, std::string& why);
    static std::string text(const Options& options);

    const std::string& path() const { return filePath; }

private:
    std::string filePath;
    bool foreign = false;  // load() found a file that is not ours: kept aside before a save
    std::string refused;   // why load() could not read the file at all: never saved over
};

}  // namespace pelk
