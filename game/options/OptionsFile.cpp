/*
 * Reads and writes the player's options as "name = value" lines under a fixed header. Loading
 * starts from the defaults and lets each line that can be read replace one of them, so a bad line
 * costs only its own setting. What loading finds also decides what saving may do: a file that is
 * not an options file, or is too large, is moved aside first, and one that could not be read for
 * another reason blocks saving. The object carries that verdict from load to save, so load comes
 * first.
 */
#include "game/options/OptionsFile.h"

#include "platform/RegularFile.h"
#include "track/TrackFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>

namespace pelk {

namespace {

// Strips spaces and tabs only. The result is a view into the caller's text, valid no longer than
// that text is.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Locale-free both ways: a decimal-comma locale must neither write nor need "0,5".
bool readFloat(std::string_view word, float low, float high, float& out) {
    // Parsed into a local, so out keeps its earlier value whenever the word is refused.
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up, which refuses "0.5x". from_chars also accepts "nan", and a
    // NaN would slip through both range comparisons below, hence the isfinite test.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool readInt(std::string_view word, int low, int high, int& out) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A number too big for an int comes back as an error, and "1680.5" stops at the point, so both
    // are refused and out is left alone.
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool readYesNo(std::string_view word, bool& out) {
    if (word == "yes" || word == "no") {
        out = word == "yes";
        return true;
    }
    return false;
}

std::string floatText(float value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float:
    // 0.1f becomes "0.1". It adds no terminating zero, so the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// The graphics settings' words in the file, in the order of their enum's values.
constexpr const char* bloomWords[] = {"full", "half", "off"};
constexpr const char* shadowWords[] = {"full", "half", "off"};
constexpr const char* frameRateWords[] = {"vsync", "60", "30", "unlimited"};

template <typename Enum, std::size_t N>
bool readWord(std::string_view word, const char* const (&words)[N], Enum& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (word == words[i]) {
            // The position in the table is the enum's value: "off" is at 2 in bloomWords, and
            // Bloom::Off is 2. Reordering an enum or its table alone would change what existing
            // files mean.
            out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

template <typename Enum, std::size_t N>
const char* wordOf(Enum value, const char* const (&words)[N]) {
    // There is no bounds check: a value added to an enum needs its word in the table as well.
    return words[static_cast<std::size_t>(value)];
}

constexpr const char* keyPrefix = "key.";

// Which race key a "key.<name>" line binds; -1 for none.
int bindingIndex(const std::string& key) {
    for (int i = 0; i < KeyBindings::count; ++i) {
        if (key == std::string(keyPrefix) + KeyBindings::fileName(i)) return i;
    }
    return -1;
}

// Makes folder and its parents; false when one cannot be made.
bool makeFolders(const std::string& folder) {
    // The search starts at 1 to pass over the slash of an absolute path. For "/home/a/.config" the
    // loop makes "/home", "/home/a" and then the whole path, each parent before its child, as
    // mkdir makes one level only.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // A folder that is already there is the usual case for the upper levels, so EEXIST is no
        // failure.
        if (!part.empty() && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

OptionsFile::OptionsFile(std::string path) : filePath(std::move(path)) {}

// Takes the environment's values as arguments and reads none itself, so every case can be tried
// without changing the process's environment. Uninstalled, the data folder is used whatever the
// other two say.
std::string OptionsFile::pathFor(bool installed, const char* xdgConfigHome, const char* home,
                                 const std::string& dataFolder) {
    if (!installed) return dataFolder + "/options";
    std::string base;
    // Only an absolute path counts here; a relative or empty one falls through to the home folder.
    if (xdgConfigHome && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return dataFolder + "/options";  // no home at all: the data folder is the one we can write
    }
    return base + "/zorvel/options";
}

std::string OptionsFile::playerPath(const std::string& dataFolder) {
    const char* installed = std::getenv("ZORVEL_INSTALLED");
    // A variable set to nothing counts as not installed, the same as one that is not set.
    return pathFor(installed && installed[0] != '\0', std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), dataFolder);
}

// False only for a wrong header, with out untouched. Otherwise true, even when lines were refused:
// those are listed in why, and their settings stay as out had them. The notes are appended, so why
// should come in empty.
bool OptionsFile::parse(std::string_view text, Options& out, std::string& why) {
    const std::size_t firstEnd = text.find('\n');
    std::string_view first = text.substr(0, firstEnd);
    // Files saved with Windows line ends leave a '\r' before each newline, which would make the
    // header differ.
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != header) {
        why = "it is not an options file (its first line is not \"" + std::string(header) + "\")";
        return false;
    }
    text = firstEnd == std::string_view::npos ? std::string_view{} : text.substr(firstEnd + 1);
    auto complain = [&why](const std::string& what) { why += (why.empty() ? "" : ", ") + what; };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The test for npos is what ends the loop: npos + 1 wraps round to 0, and a last line
        // without a newline would be read again for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line).empty()) continue;
        // Split at the first "=", so any further one belongs to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            complain("a line without \"=\"");
            continue;
        }
        const std::string key(trimmed(line.substr(0, equals)));
        const std::string_view value = trimmed(line.substr(equals + 1));
        bool read = true;
        if (key == "effects volume") {
            read = readFloat(value, 0.0f, 1.0f, out.effectsVolume);
        } else if (key == "music volume") {
            read = readFloat(value, 0.0f, 1.0f, out.musicVolume);
        } else if (key == "mouse sensitivity") {
            read = readFloat(value, Options::lowestSensitivity, Options::highestSensitivity, out.mouseSensitivity);
        } else if (key == "invert vertical look") {
            read = readYesNo(value, out.invertVerticalLook);
        } else if (key == "camera") {
            read = value == "fixed" || value == "follow";
            if (read) out.camera = value == "follow" ? Options::Camera::Follow : Options::Camera::Fixed;
        } else if (key == "keep in view") {
            read = readYesNo(value, out.keepInView);
        } else if (key == "put back after fall") {
            read = readYesNo(value, out.putBackAfterFall);
        } else if (key == "window width") {
            read = readInt(value, Options::smallestWindow, Options::largestWindow, out.windowWidth);
        } else if (key == "window height") {
            read = readInt(value, Options::smallestWindow, Options::largestWindow, out.windowHeight);
        } else if (key == "full screen") {
            read = value == "as built" || value == "yes" || value == "no";
            if (read) {
                out.fullScreen = value == "as built" ? Options::FullScreen::AsBuilt
                                 : value == "yes"     ? Options::FullScreen::Yes
                                                      : Options::FullScreen::No;
            }
        } else if (key == "bloom") {
            read = readWord(value, bloomWords, out.bloom);
        } else if (key == "shadows") {
            read = readWord(value, shadowWords, out.shadows);
        } else if (key == "frame rate") {
            read = readWord(value, frameRateWords, out.frameRate);
        } else if (key.rfind(keyPrefix, 0) == 0 && bindingIndex(key) >= 0) {
            // A GLFW key code; whether it clashes is settled once every line is read.
            int& bound = out.keys.keys[static_cast<std::size_t>(bindingIndex(key))];
            // readInt stores any number in its range before keyName can turn it down, so the old
            // key is kept here and put back when the code names no key.
            const int before = bound;
            read = readInt(value, 0, 0x7fff, bound) && !KeyBindings::keyName(bound).empty();
            if (!read) bound = before;
        } else {
            complain("unknown \"" + key + "\"");
            continue;
        }
        if (!read) complain("\"" + key + "\" cannot be \"" + std::string(value) + "\"");
    }
    // Done after the loop because the lines are read one by one: two race keys swapped in the file
    // share a key until the second line is read. A key reset here is reported but doesn't fail the
    // parse.
    for (int index : out.keys.settle()) {
        complain("\"" + std::string(keyPrefix) + KeyBindings::fileName(index) + "\" clashes with another key");
    }
    return true;
}

// Writes every setting, defaults included, in the words parse accepts. A new option has to be
// added in both places under the same name, or it is reported as unknown at the next load.
std::string OptionsFile::text(const Options& options) {
    std::string out = std::string(header) + "\n";
    out += "effects volume = " + floatText(options.effectsVolume) + "\n";
    out += "music volume = " + floatText(options.musicVolume) + "\n";
    out += "mouse sensitivity = " + floatText(options.mouseSensitivity) + "\n";
    out += std::string("invert vertical look = ") + yesNo(options.invertVerticalLook) + "\n";
    out += std::string("camera = ") + (options.camera == Options::Camera::Follow ? "follow" : "fixed") + "\n";
    out += std::string("keep in view = ") + yesNo(options.keepInView) + "\n";
    out += std::string("put back after fall = ") + yesNo(options.putBackAfterFall) + "\n";
    out += "window width = " + std::to_string(options.windowWidth) + "\n";
    out += "window height = " + std::to_string(options.windowHeight) + "\n";
    out += std::string("full screen = ") +
           (options.fullScreen == Options::FullScreen::AsBuilt ? "as built"
            : options.fullScreen == Options::FullScreen::Yes   ? "yes"
                                                               : "no") +
           "\n";
    out += std::string("bloom = ") + wordOf(options.bloom, bloomWords) + "\n";
    out += std::string("shadows = ") + wordOf(options.shadows, shadowWords) + "\n";
    out += std::string("frame rate = ") + wordOf(options.frameRate, frameRateWords) + "\n";
    for (int i = 0; i < KeyBindings::count; ++i) {
        // Keys are stored as their numeric codes, not the names shown on screen: W is written as
        // 87.
        out += std::string(keyPrefix) + KeyBindings::fileName(i) + " = " +
               std::to_string(options.keys.keys[static_cast<std::size_t>(i)]) + "\n";
    }
    return out;
}

// Returns usable options in every case, the defaults where nothing better was read. The argument
// say only turns the messages on or off; foreign and refused are set either way, since save
// depends on them.
Options OptionsFile::load(bool say) {
    Options options;
    foreign = false;
    refused.clear();
    std::string content;
    int error = 0;
    std::string why;
    if (!platform::readRegularFile(filePath, maxFileBytes, content, error, why)) {
        // No file yet is the normal first run: the defaults without a message, and nothing to stop
        // the next save.
        if (error == ENOENT) return options;
        // Too large is not ours: kept aside at the next save. A FIFO, a device or a file
        // this user may not read is the player's to mend and is not saved over.
        if (error == EFBIG) {
            foreign = true;
        } else {
            refused = why;
        }
        if (say) {
            std::cout << "The options " << filePath << " could not be read (" << why << "): the defaults"
                      << (refused.empty() ? "." : ", and the file is not saved over in this run.") << std::endl;
        }
        return options;
    }
    if (!parse(content, options, why)) {
        foreign = true;
        if (say) std::cout << "The options " << filePath << " were not read: " << why << "; the defaults." << std::endl;
        return Options{};
    }
    // Here foreign stays false: the file is a real options file, so the next save replaces it
    // without keeping a copy aside.
    if (!why.empty() && say) {
        std::cout << "The options " << filePath << " have lines that were not read (" << why
                  << "): the defaults for those." << std::endl;
    }
    return options;
}

// The steps run from refusal to folder, then the old file moved aside, then the write. Each
// failure prints its reason and returns false before the next step begins.
bool OptionsFile::save(const Options& options) {
    if (!refused.empty()) {
        std::cout << "The options " << filePath << " are not saved: the file there could not be read (" << refused
                  << ") and is kept as it is." << std::endl;
        return false;
    }
    const std::size_t slash = filePath.rfind('/');
    // A path without a slash, or with its only slash in front, such as "/options", has no folder
    // to make.
    if (slash != std::string::npos && slash > 0 && !makeFolders(filePath.substr(0, slash))) {
        std::cout << "The options " << filePath << " could not be saved: its folder cannot be made." << std::endl;
        return false;
    }
    if (foreign) {
        int error = 0;
        const std::string aside = platform::keepAside(filePath, error);
        // ENOENT means the file has gone since it was loaded, so there is nothing to keep and the
        // save goes on. Any other error stops it, as writing would replace a file that has no
        // copy.
        if (aside.empty() && error != ENOENT) {
            std::cout << "The options " << filePath << " are not an options file and could not be kept aside ("
                      << std::strerror(error) << "): not saved." << std::endl;
            return false;
        }
        if (!aside.empty()) std::cout << "The options " << filePath << " that were not read are kept as " << aside << "." << std::endl;
        // Cleared once the old file is out of the way, so a later save doesn't move aside the
        // options this one writes.
        foreign = false;
    }
    // A dotfile manager may keep the options as a link to the player's own file; whatever
    // mode the old file had, the player can read and change the new one.
    AtomicWrite rules;
    rules.ownLinkAllowed = true;
    rules.leastMode = 0600;
    std::string why;
    if (!writeFileAtomically(filePath, text(options), why, rules)) {
        std::cout << "The options " << filePath << " could not be saved: " << why << std::endl;
        return false;
    }
    return true;
}

}  // namespace pelk
