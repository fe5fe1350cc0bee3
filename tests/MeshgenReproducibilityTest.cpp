// zorvel-meshgen must re-create the committed meshes and course byte for byte,
// so the data tree can always be regenerated from the generator's sources.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two texts differ, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) return "trailing bytes differ";
        if (l != r || moreLeft != moreRight) {
            return "line " + std::to_string(line) + ": generated \"" + l + "\", committed \"" + r + "\"";
        }
    }
}

TEST(MeshgenReproducibility, RegeneratesTheCommittedFilesExactly) {
    ASSERT_STRNE("", ZORVEL_MESHGEN) << "zorvel-meshgen is not built: configure with -DZORVEL_TOOLS=ON";
    char pattern[] = "/tmp/zorvel-meshgen-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const fs::path out = fs::path(dir) / "PELK_Zorvel";
    const pelk::test::ProcessResult run = pelk::test::runProcess({ZORVEL_MESHGEN, out.string()}, dir, 120.0);
    ASSERT_EQ(0, run.exitCode) << run.output;

    const fs::path committed = fs::path(ZORVEL_SOURCE_DIR) / "PELK_Zorvel";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const fs::path relative = fs::relative(entry.path(), out);
        const fs::path original = committed / relative;
        ASSERT_TRUE(fs::exists(original)) << relative << " is generated but not committed";
        const std::string generated = readAll(entry.path());
        const std::string shipped = readAll(original);
        EXPECT_TRUE(generated == shipped) << relative << " differs, " << firstDifference(generated, shipped);
    }
    EXPECT_EQ(13, files);  // four pieces as OBJ and STL, ring, marble, head, lamp, the course
    pelk::test::removeTree(dir);
}

}  // namespace
