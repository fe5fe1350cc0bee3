// zorvel-musicgen must re-create the committed music byte for byte, and each
// loop must stay small enough to ship in the repository.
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

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison below.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The error_code overload keeps a missing folder from throwing: the result is then an empty set,
// and the comparison of names fails instead.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename());
    return names;
}

TEST(MusicgenReproducibility, RegeneratesTheCommittedMusicExactly) {
    ASSERT_STRNE("", ZORVEL_MUSICGEN) << "zorvel-musicgen is not built: configure with -DZORVEL_TOOLS=ON";
    // mkdtemp writes the final name over the X's, so this must be a writable array, and dir points
    // into it.
    char pattern[] = "/tmp/zorvel-musicgen-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const pelk::test::ProcessResult run = pelk::test::runProcess({ZORVEL_MUSICGEN, dir}, dir, 120.0);
    ASSERT_EQ(0, run.exitCode) << run.output;

    const fs::path made = fs::path(dir) / "Music";
    const fs::path committed = fs::path(ZORVEL_SOURCE_DIR) / "PELK_Zorvel" / "Music";
    const std::set<std::string> names = filesIn(made);
    EXPECT_EQ((std::set<std::string>{"menu.ogg", "race.ogg"}), names);
    // Comparing whole sets works both ways: a stray committed file fails just as a missing one
    // does.
    EXPECT_EQ(names, filesIn(committed)) << "the data tree holds exactly the generated music";
    for (const std::string& name : names) {
        const std::string generated = readAll(made / name);
        EXPECT_GT(generated.size(), 20000u) << name;
        EXPECT_LT(generated.size(), 300000u) << name << " is too large to ship";
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message, which
        // EXPECT_EQ would print.
        EXPECT_TRUE(generated == readAll(committed / name)) << name << " differs from the committed file";
    }
    pelk::test::removeTree(dir);
}

}  // namespace
