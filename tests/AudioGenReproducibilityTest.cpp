// The sound and music generators must re-create the committed files byte for byte,
// and each file must stay small enough to ship in the repository.
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode and stream buffer iterators keep every byte, whitespace included. A file that cannot
// be opened reads as an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names come sorted in a set, so two folders compare equal whatever order the file system
// lists them in.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code a missing folder yields an empty set instead of an exception, and the
    // test then fails on the file count.
    for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename());
    return names;
}

struct AudioGenerator {
    const char* program;  // empty when the tools are not built
    const char* folder;   // below PELK_Zorvel, in the output and in the data tree
    std::size_t files;
    std::size_t smallest, largest;  // bytes per file
    double secondsAllowed;
};

// GoogleTest finds this by argument lookup and prints the folder for a parameter instead of the
// struct's raw bytes.
void PrintTo(const AudioGenerator& generator, std::ostream* out) { *out << generator.folder; }

class AudioGenReproducibility : public ::testing::TestWithParam<AudioGenerator> {};

TEST_P(AudioGenReproducibility, RegeneratesTheCommittedFilesExactly) {
    const AudioGenerator& generator = GetParam();
    ASSERT_STRNE("", generator.program) << "the generator is not built: configure with -DZORVEL_TOOLS=ON";
    char pattern[] = "/tmp/zorvel-audiogen-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const pelk::test::ProcessResult run =
        pelk::test::runProcess({generator.program, dir}, dir, generator.secondsAllowed);
    ASSERT_EQ(0, run.exitCode) << run.output;

    const fs::path made = fs::path(dir) / generator.folder;
    const fs::path committed = fs::path(ZORVEL_SOURCE_DIR) / "PELK_Zorvel" / generator.folder;
    const std::set<std::string> names = filesIn(made);
    EXPECT_EQ(generator.files, names.size());
    // Set equality works both ways: a committed file that is no longer generated fails as surely
    // as a generated one that was not committed.
    EXPECT_EQ(names, filesIn(committed)) << "the data tree holds exactly the generated files";
    for (const std::string& name : names) {
        const std::string generated = readAll(made / name);
        EXPECT_GE(generated.size(), generator.smallest) << name;
        EXPECT_LE(generated.size(), generator.largest) << name << " is too large to ship";
        // Comparing inside EXPECT_TRUE keeps up to 300000 bytes of binary audio out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(generated == readAll(committed / name)) << name << " differs from the committed file";
    }
    pelk::test::removeTree(dir);
}

INSTANTIATE_TEST_SUITE_P(Generators, AudioGenReproducibility,
                         ::testing::Values(AudioGenerator{ZORVEL_SOUNDGEN, "Sounds", 7, 1, 300000, 60.0},
                                           AudioGenerator{ZORVEL_MUSICGEN, "Music", 2, 20000, 300000, 120.0}),
                         [](const ::testing::TestParamInfo<AudioGenerator>& generator) {
                             // This becomes the suffix of the test's name, so each folder must be
                             // unique and made of letters, digits or underscores.
                             return std::string(generator.param.folder);
                         });

}  // namespace
