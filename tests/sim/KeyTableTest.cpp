// The one key table against what the player is told: H's list names every key the game
// reads, so a key added to the table without a line in the help shows here.
#include "game/input/KeyBindings.h"
#include "game/input/KeyHelp.h"
#include "game/input/KeyTable.h"
#include "game/options/OptionsScreen.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace pelk {
namespace {

// The help's short names for keys whose full names do not fit its lines.
const std::map<std::string, std::string> shortNames = {
    {"Left Shift", "LShift"}, {"Page Up", "PgUp"}, {"Page Down", "PgDn"}, {"Left Ctrl", "Ctrl"},
    {"Up", "arrows"},         {"Down", "arrows"},  {"", "Click"},  // the left mouse button
};

std::string nameInHelp(int key) {
    std::string name = KeyBindings::keyName(key);
    if (name.rfind("Keypad ", 0) == 0) return "keypad";
    const auto shorter = shortNames.find(name);
    return shorter == shortNames.end() ? name : shorter->second;
}

TEST(KeyTable, HsListNamesEveryKeyTheGameReads) {
    std::string text;
    std::set<std::string> words;
    for (const std::string& line : KeyHelp::lines()) {
        text += line + "\n";
        std::string spaced = line;
        for (char& c : spaced) {
            if (c == '/' || c == '+' || c == '(' || c == ')' || c == ',' || c == ';') c = ' ';
        }
        std::istringstream in(spaced);
        for (std::string word; in >> word;) words.insert(word);
    }
    int keys = 0;
    for (const KeyUse& line : KeyTable{}) {
        for (int key : {line.key, line.otherKey}) {
            if (key == GLFW_KEY_UNKNOWN) continue;
            ++keys;
            const std::string name = nameInHelp(key);
            const bool named = name.find(' ') == std::string::npos ? words.count(name) != 0
                                                                    : text.find(name) != std::string::npos;
            EXPECT_TRUE(named) << "\"" << name << "\" (key " << key << ") is not on H's list:\n" << text;
        }
    }
    EXPECT_GT(keys, 60);
}

// The keys a race key may not move to are the table's: each named by its use, and keys
// nothing reads are free.
TEST(KeyTable, ARaceKeyMayTakeOnlyAKeyTheTableLeavesFree) {
    const struct {
        int key;
        const char* use;
    } cases[] = {
        {GLFW_KEY_ESCAPE, "closing"},      {GLFW_KEY_UP, "the options lines"}, {GLFW_KEY_LEFT, "course choice"},
        {GLFW_KEY_PAGE_UP, "the editor"},  {GLFW_KEY_KP_0, "the editor"},      {GLFW_KEY_LEFT_CONTROL, "the editor"},
        {GLFW_KEY_F9, "particle blending"}, {GLFW_KEY_W, nullptr},  // flies the editor, steers by default
        {GLFW_KEY_G, nullptr},  // the ghost's; the editor's G is the bindings' own rule
        {GLFW_KEY_F6, nullptr}, {GLFW_KEY_F7, nullptr}, {GLFW_KEY_Q, nullptr},  {GLFW_KEY_Y, nullptr},
    };
    for (int key : OptionsScreen::ownKeys()) {
        EXPECT_NE(KeyTable::reservedFor(key), nullptr) << KeyBindings::keyName(key) << ": the options screen reads it";
    }
    for (const auto& c : cases) {
        const char* use = KeyTable::reservedFor(c.key);
        EXPECT_EQ(use ? std::string(use) : std::string("free"), c.use ? std::string(c.use) : std::string("free"))
            << KeyBindings::keyName(c.key);
    }
}

}  // namespace
}  // namespace pelk
