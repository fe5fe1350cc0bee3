/*
 * Keeps the keys of the actions a player can rebind. A binding's index is both its row in the
 * fixed table, which holds its names and default key, and its slot in keys, the array of current
 * keys. refusal judges one proposed key without changing anything, while settle repairs the whole
 * array. Both hold to the same rules: a key must have a name, be unreserved, serve one binding
 * only and, if it is G, belong to the ghost.
 */
#include "game/input/KeyBindings.h"

#include "game/input/KeyTable.h"

#include <GLFW/glfw3.h>

namespace pelk {

namespace {

struct Binding {
    Action action;
    const char* label;
    const char* fileName;
    int key;
};

// Row order matters: callers pass row numbers as indices, and settle lets earlier rows keep a
// disputed key.
const Binding bindings[KeyBindings::count] = {
    {Action::SteerForward, "Steer forward", "forward", GLFW_KEY_W},
    {Action::SteerBack, "Steer back", "back", GLFW_KEY_S},
    {Action::SteerLeft, "Steer left", "left", GLFW_KEY_A},
    {Action::SteerRight, "Steer right", "right", GLFW_KEY_D},
    {Action::QuickRestart, "Restart", "restart", GLFW_KEY_N},
    {Action::TogglePause, "Pause", "pause", GLFW_KEY_P},
    {Action::Respawn, "Put back", "put back", GLFW_KEY_BACKSPACE},
    {Action::ToggleGhost, "Show/hide ghost", "ghost", GLFW_KEY_G},
    {Action::ToggleMute, "Mute", "mute", GLFW_KEY_M},
};

// In the editor G chooses the kind J adds; only the ghost, whose key it is by default, may have it.
bool editorsG(int key, int index) {
    // Tested by action, not row number, so the rows can be reordered.
    return key == GLFW_KEY_G && KeyBindings::action(index) != Action::ToggleGhost;
}

std::string lowered(const char* text) {
    std::string out(text);
    // Only the first letter changes, to fit the middle of a message: "Put back" becomes "put
    // back".
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

}  // namespace

// The index is not checked here or in the next three lookups; it must be from 0 to count - 1.
Action KeyBindings::action(int index) { return bindings[index].action; }
const char* KeyBindings::label(int index) { return bindings[index].label; }
const char* KeyBindings::fileName(int index) { return bindings[index].fileName; }
int KeyBindings::defaultKey(int index) { return bindings[index].key; }

std::array<int, KeyBindings::count> KeyBindings::defaults() {
    std::array<int, count> out{};
    for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = bindings[i].key;
    return out;
}

std::string KeyBindings::keyName(int key) {
    // GLFW numbers letters and digits by their ASCII codes, so the key code is the character
    // itself.
    if ((key >= GLFW_KEY_A && key <= GLFW_KEY_Z) || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)) {
        return std::string(1, static_cast<char>(key));
    }
    // Function keys have consecutive codes, as have the keypad digits below: F5 is four past F1,
    // and adding 1 gives 5.
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F25) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return "Keypad " + std::to_string(key - GLFW_KEY_KP_0);
    switch (key) {
    case GLFW_KEY_SPACE: return "Space";
    case GLFW_KEY_APOSTROPHE: return "'";
    case GLFW_KEY_COMMA: return ",";
    case GLFW_KEY_MINUS: return "-";
    case GLFW_KEY_PERIOD: return ".";
    case GLFW_KEY_SLASH: return "/";
    case GLFW_KEY_SEMICOLON: return ";";
    case GLFW_KEY_EQUAL: return "=";
    case GLFW_KEY_LEFT_BRACKET: return "[";
    case GLFW_KEY_BACKSLASH: return "\\";
    case GLFW_KEY_RIGHT_BRACKET: return "]";
    case GLFW_KEY_GRAVE_ACCENT: return "`";
    case GLFW_KEY_WORLD_1: return "World 1";
    case GLFW_KEY_WORLD_2: return "World 2";
    case GLFW_KEY_ESCAPE: return "Escape";
    case GLFW_KEY_ENTER: return "Enter";
    case GLFW_KEY_TAB: return "Tab";
    case GLFW_KEY_BACKSPACE: return "Backspace";
    case GLFW_KEY_INSERT: return "Insert";
    case GLFW_KEY_DELETE: return "Delete";
    case GLFW_KEY_RIGHT: return "Right";
    case GLFW_KEY_LEFT: return "Left";
    case GLFW_KEY_DOWN: return "Down";
    case GLFW_KEY_UP: return "Up";
    case GLFW_KEY_PAGE_UP: return "Page Up";
    case GLFW_KEY_PAGE_DOWN: return "Page Down";
    case GLFW_KEY_HOME: return "Home";
    case GLFW_KEY_END: return "End";
    case GLFW_KEY_CAPS_LOCK: return "Caps Lock";
    case GLFW_KEY_SCROLL_LOCK: return "Scroll Lock";
    case GLFW_KEY_NUM_LOCK: return "Num Lock";
    case GLFW_KEY_PRINT_SCREEN: return "Print Screen";
    case GLFW_KEY_PAUSE: return "Pause/Break";
    case GLFW_KEY_KP_DECIMAL: return "Keypad .";
    case GLFW_KEY_KP_DIVIDE: return "Keypad /";
    case GLFW_KEY_KP_MULTIPLY: return "Keypad *";
    case GLFW_KEY_KP_SUBTRACT: return "Keypad -";
    case GLFW_KEY_KP_ADD: return "Keypad +";
    case GLFW_KEY_KP_ENTER: return "Keypad Enter";
    case GLFW_KEY_KP_EQUAL: return "Keypad =";
    case GLFW_KEY_LEFT_SHIFT: return "Left Shift";
    case GLFW_KEY_LEFT_CONTROL: return "Left Ctrl";
    case GLFW_KEY_LEFT_ALT: return "Left Alt";
    case GLFW_KEY_LEFT_SUPER: return "Left Super";
    case GLFW_KEY_RIGHT_SHIFT: return "Right Shift";
    case GLFW_KEY_RIGHT_CONTROL: return "Right Ctrl";
    case GLFW_KEY_RIGHT_ALT: return "Right Alt";
    case GLFW_KEY_RIGHT_SUPER: return "Right Super";
    case GLFW_KEY_MENU: return "Menu";
    // An empty name marks a key that cannot be bound; refusal and settle both rely on it.
    default: return {};
    }
}

const char* KeyBindings::reservedFor(int key) { return KeyTable::reservedFor(key); }

// An empty result means the key may be used. A binding's own present key is not counted as a
// clash, so choosing it again is not refused on that ground.
std::string KeyBindings::refusal(int index, int key) const {
    const std::string name = keyName(key);
    // Comes first because the other messages begin with the name.
    if (name.empty()) return "That key cannot be bound";
    if (const char* use = reservedFor(key)) return name + " is taken by " + use;
    for (int i = 0; i < count; ++i) {
        if (i != index && keys[static_cast<std::size_t>(i)] == key) return name + " is taken by " + lowered(label(i));
    }
    // Matters once the ghost has moved off G; while it is still there, the loop above has already
    // answered.
    if (editorsG(key, index)) return name + " is taken by the editor";
    return {};
}

// Returns the indices put back to their defaults, in the order they were reset. Each round resets
// at most one binding and the scan then starts again. It ends because a binding on its default is
// skipped from then on, so there are at most count resets.
std::vector<int> KeyBindings::settle() {
    std::vector<int> reset;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = count - 1; i >= 0 && !changed; --i) {  // of two, the later one goes
            int& key = keys[static_cast<std::size_t>(i)];
            // A moved key therefore gives way to a default one even when the moved one is the
            // earlier row.
            if (key == defaultKey(i)) continue;  // defaults never clash among themselves
            bool wrong = keyName(key).empty() || reservedFor(key) != nullptr || editorsG(key, i);
            for (int j = 0; j < count && !wrong; ++j) wrong = j != i && keys[static_cast<std::size_t>(j)] == key;
            if (!wrong) continue;
            // With Pause moved to M, Mute still on M and Steer forward moved to P, Pause goes back
            // to P first. The next round finds Steer forward clashing with it and returns that to
            // W, so the result is 5, 0.
            key = defaultKey(i);
            reset.push_back(i);
            changed = true;  // that default may now clash with another moved key
        }
    }
    return reset;
}

// Reads the current key, not the default.
int KeyBindings::key(Action of) const {
    for (int i = 0; i < count; ++i) {
        if (bindings[i].action == of) return keys[static_cast<std::size_t>(i)];
    }
    // Actions without a row, such as StartRace, end here. The value is -1, so it must not be used
    // as an array index.
    return GLFW_KEY_UNKNOWN;
}

}  // namespace pelk
