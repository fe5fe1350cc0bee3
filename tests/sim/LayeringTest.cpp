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

}  // namespace
