// zorvel-soundgen must re-create the committed sounds byte for byte.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With the error_code overload a folder that cannot be opened gives an empty set instead of an
// exception. The set also sorts the names, so the order of the directory listing does not matter.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename());
    return names;
}

TEST(SoundgenReproducibility, RegeneratesTheCommittedSoundsExactly) {
    ASSERT_STRNE("", ZORVEL_SOUNDGEN) << "zorvel-soundgen is not built: configure with -DZORVEL_TOOLS=ON";
    char pattern[] = "/tmp/zorvel-soundgen-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const pelk::test::ProcessResult run = pelk::test::runProcess({ZORVEL_SOUNDGEN, dir}, dir, 60.0);
    ASSERT_EQ(0, run.exitCode) << run.output;

    // The tool was given the temporary folder as its argument and is expected to have made Sounds
    // inside it.
    const fs::path made = fs::path(dir) / "Sounds";
    const fs::path committed = fs::path(ZORVEL_SOURCE_DIR) / "PELK_Zorvel" / "Sounds";
    const std::set<std::string> names = filesIn(made);
    // Two unreadable folders would compare as equal empty sets below; the fixed count rules that
    // out.
    EXPECT_EQ(7u, names.size());
    EXPECT_EQ(names, filesIn(committed)) << "the data tree holds exactly the generated sounds";
    for (const std::string& name : names) {
        const std::string generated = readAll(made / name);
        // readAll gives an empty string for an unreadable file, so two failed reads would
        // otherwise count as a match.
        EXPECT_FALSE(generated.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(generated == readAll(committed / name)) << name << " differs from the committed file";
    }
    pelk::test::removeTree(dir);
}

}  // namespace
