// Layers point downward: a layer's sources include only their own layer and the
// layers below it. The libraries are linked the same way, so a program of the lower
// layers (the simulation) builds without the drawing and the program entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#ifndef ZORVEL_SOURCE_DIR
#error "ZORVEL_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace fs = std::filesystem;

// Each layer and what it may include besides itself.
// The top folder of a project include ("#include \"scene/Texture.h\"" gives "scene"), or "".
std::string includedFolder(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return {};
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') return {};
    const std::size_t slash = line.find('/', at + 1);
    const std::size_t quote = line.find('"', at + 1);
    if (slash == std::string::npos || quote == std::string::npos || slash > quote) return {};
    return line.substr(at + 1, slash - at - 1);
}

const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform", {}},
        {"scene", {"platform"}},
        {"physics", {"platform"}},
        {"track", {"platform", "scene", "physics"}},
        {"game", {"platform", "scene", "physics", "track"}},
        {"ghost", {"platform", "scene", "physics", "track"}},
        {"replay", {"platform", "scene", "physics", "track", "game", "ghost"}},
        {"audio", {"platform"}},
        // Its program writes the autopilot's run as a replay.
        {"coursegen", {"platform", "scene", "physics", "track", "game", "replay"}},
        {"effects", {"platform", "scene", "physics", "track", "game"}},
        {"render", {"platform", "scene", "physics", "track", "game", "ghost", "effects"}},
        {"app",
         {"platform", "scene", "physics", "track", "game", "ghost", "replay", "audio", "coursegen", "effects", "render"}},
    };
    return table;
}

TEST(LayeringTest, EveryLayerIncludesOnlyItselfAndTheLayersBelow) {
    std::set<std::string> knownFolders;
    for (const auto& entry : allowedIncludes()) knownFolders.insert(entry.first);
    knownFolders.insert("tests");
    knownFolders.insert("tools");
    knownFolders.insert("bench");

    int filesRead = 0;
    for (const auto& [layer, allowed] : allowedIncludes()) {
        const fs::path folder = fs::path(ZORVEL_SOURCE_DIR) / layer;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            ++filesRead;
            std::ifstream file(entry.path());
            std::string line;
            int lineNumber = 0;
            while (std::getline(file, line)) {
                ++lineNumber;
                const std::string target = includedFolder(line);
                if (target.empty() || !knownFolders.count(target) || target == layer) continue;
                EXPECT_TRUE(allowed.count(target)) << entry.path().string() << ":" << lineNumber << " (" << layer
                                                   << ") includes " << target << "/: " << line;
            }
        }
    }
    EXPECT_GT(filesRead, 50) << "the source tree was not found at " << ZORVEL_SOURCE_DIR;
}

// The room of a file under game/ ("game/race/Respawn.cpp" gives "race"), or "" for the
// root of game/ itself.
std::string roomOf(const fs::path& relative) {
    auto part = relative.begin();
    if (part == relative.end() || *part != "game") return {};
    ++part;
    auto next = part;
    if (part == relative.end() || ++next == relative.end()) return {};
    return part->string();
}

// The room an include names ("#include \"game/race/Respawn.h\"" gives "race"; a file in
// the root of game/ gives ""), or nothing when it is no game include.
bool includedRoom(const std::string& line, std::string& room) {
    if (includedFolder(line) != "game") return false;
    const std::size_t start = line.find("\"game/") + 6;
    const std::size_t slash = line.find('/', start);
    const std::size_t quote = line.find('"', start);
    room = slash < quote ? line.substr(start, slash - start) : std::string();
    return true;
}

// Each room of game/ and the rooms it may include besides itself; "" is the root of
// game/: the controller, the race flow that hands the screens to one another and the
// update step, which tie the rooms together and may include them all. The rooms are one
// library: the edges that point back up are the ones still to untie.
const std::map<std::string, std::set<std::string>>& allowedRoomIncludes() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"", {"race", "camera", "input", "options", "courses", "editor", "autopilot"}},
        {"input", {}},
        {"camera", {"input"}},
        {"race", {"input", "camera"}},
        // Back up: the player's options are applied to the controller.
        {"options", {"input", ""}},
        {"autopilot", {"input", "race", ""}},  // back up: it races a controller of its own
        // Back up: the editor's tools save, load and leave through the race flow.
        {"editor", {"input", "camera", "race", "autopilot", ""}},
        // Back up: the picker reads the controller's world and hands the course to the race flow.
        {"courses", {"input", "race", "editor", ""}},
    };
    return table;
}

// Only the controller and what ties the rooms together live in the root of game/;
// everything else goes into a room.
const std::set<std::string>& filesAllowedInGameRoot() {
    static const std::set<std::string> files = {"Controls.h",  "Controls.cpp",  "ControlsWorld.h",
                                                "RaceFlow.h",  "RaceFlow.cpp",  "Simulation.h",
                                                "Simulation.cpp"};
    return files;
}

TEST(LayeringTest, EveryRoomOfTheGameIncludesOnlyTheRoomsItMay) {
    const fs::path source(ZORVEL_SOURCE_DIR);
    const fs::path game = source / "game";
    ASSERT_TRUE(fs::is_directory(game)) << "the source tree was not found at " << ZORVEL_SOURCE_DIR;
    const auto& table = allowedRoomIncludes();

    int roomFilesRead = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (entry.is_directory()) {
            EXPECT_TRUE(table.count(fs::relative(entry.path(), game).string()))
                << entry.path().string() << " is no room of game/ the layering knows";
            continue;
        }
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        const std::string room = roomOf(fs::relative(entry.path(), source));
        if (room.empty()) {
            EXPECT_TRUE(filesAllowedInGameRoot().count(entry.path().filename().string()))
                << entry.path().string() << " sits in the root of game/: put it into a room";
        } else {
            ++roomFilesRead;
        }
        const auto allowed = table.find(room);
        if (allowed == table.end()) continue;  // reported above as an unknown room
        std::ifstream file(entry.path());
        std::string line;
        int lineNumber = 0;
        while (std::getline(file, line)) {
            ++lineNumber;
            std::string target;
            if (!includedRoom(line, target) || target == room) continue;
            EXPECT_TRUE(allowed->second.count(target))
                << entry.path().string() << ":" << lineNumber << " (" << (room.empty() ? "game/" : room)
                << ") includes " << (target.empty() ? "the root of game/" : target) << ": " << line;
        }
    }
    EXPECT_GT(roomFilesRead, 50) << "the rooms of game/ were not found under " << game.string();
}

}  // namespace
