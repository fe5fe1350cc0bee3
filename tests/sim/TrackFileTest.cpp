/*
 * Checks the track text format and the file operations under it by running parseTrack,
 * formatTrack, readTrackFile and writeFileAtomically on known input. Matrices are compared as flat
 * arrays of 16 floats in the order the text lists them, so expected values can be written out by
 * hand. The parsing and formatting tests work on strings alone, while the TrackFileOnDisk tests
 * each get a fresh temporary folder. Saves that must fail or be killed run in forked children, and
 * the parent then inspects what they left on disk.
 */
#include "track/TrackFile.h"

#include <gtest/gtest.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Elements = std::array<float, 16>;

constexpr Elements kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// glm stores a matrix column by column, so elements 0 to 3 are the first column and 12 to 14 hold
// the translation. The text lists the numbers in this same order.
Elements elementsOf(const glm::mat4& m) {
    Elements e{};
    const float* p = glm::value_ptr(m);
    for (int i = 0; i < 16; ++i) e[i] = p[i];
    return e;
}

// The inverse of elementsOf: make_mat4 copies the 16 floats in column order.
glm::mat4 matrixOf(const Elements& e) { return glm::make_mat4(e.data()); }

Elements translated(float x, float y, float z) {
    Elements e = kIdentity;
    e[12] = x;
    e[13] = y;
    e[14] = z;
    return e;
}

// Each number gets a leading space, so the result can follow a keyword directly. The classic
// locale keeps the decimal point whatever the global locale is. The stream's default of 6
// significant digits applies, so expected elements must survive that rounding to compare equal.
std::string numbers(const Elements& e) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (float v : e) out << ' ' << v;
    return out.str();
}

struct ExpectedRecord {
    std::string keyword;
    Elements elements;
};

// The text to parse, with the records and best time it must give. A text without a usable besttime
// expects 0, the value a fresh TrackFileData is left with.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<ExpectedRecord> records;
    double bestTime;
};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

std::vector<ParseCase> parseCases() {
    // Identity with only its first three elements replaced, as "left 2 3 4" gives when the next
    // keyword cuts the list short.
    const Elements sparse = {2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Elements mixed = kIdentity;
    mixed[0] = -0.88f;
    mixed[5] = 1e+07f;
    mixed[10] = 0.00015f;
    mixed[12] = 5.0f;
    mixed[14] = -1.5e-3f;
    // A rejected number still uses up its place. In "right nan 2 inf 4" the 2 lands in element 1
    // and the 4 in element 3, while elements 0 and 2 stay 1 and 0.
    Elements unusable = kIdentity;  // nan, inf and out-of-range numbers keep the identity value
    unusable[1] = 2.0f;
    unusable[3] = 4.0f;
    unusable[12] = 7.0f;
    // The long number is "2." and 298 zeros, 300 characters that must read as a plain 2 in element
    // 1. Were it split, the numbers after it would shift.
    Elements longNumber = kIdentity;
    longNumber[1] = 2.0f;
    // Expected best times are what a float holds, widened to double: 12345.7 goes through 12345.7f
    // because the nearest float differs from the double, while 250.5 is exact in both. The
    // 300-character word ends in "ring" after 296 other letters, so a reader that cut long words
    // into chunks could mistake the tail for a keyword.
    return {
        {"only besttime 0", "besttime 0\n", {}, 0.0},
        {"no besttime", "straight" + numbers(translated(5, 0, -3)) + "\n", {{"straight", translated(5, 0, -3)}}, 0.0},
        {"saved file: pieces and rings in order, first-line words skipped",
         "Writing this to a file.\n"
         "ramp" + numbers(mixed) + "\n" +
             "left" + numbers(translated(1, 2, 3)) + "\n" +
             "straight" + numbers(kIdentity) + "\n" +
             "ring" + numbers(translated(4, 5, 6)) + "\n" +
             "ring" + numbers(translated(7, 8, 9)) + "\n" +
             "besttime 12345.7\n",
         {{"ramp", mixed},
          {"left", translated(1, 2, 3)},
          {"straight", kIdentity},
          {"ring", translated(4, 5, 6)},
          {"ring", translated(7, 8, 9)}},
         static_cast<double>(12345.7f)},
        {"any whitespace separates words",
         "\t\r\nright\t1 0\r\n0 0   0\n1\n0 0 0 0 1 0 3\v2\f1 1\r\nbesttime\t+250.5",
         {{"right", translated(3, 2, 1)}},
         250.5},
        {"other letter case is skipped with its numbers",
         "Ramp" + numbers(translated(1, 1, 1)) + " RING" + numbers(translated(2, 2, 2)) + " BestTime 9 besttime 5",
         {},
         5.0},
        {"the later besttime wins", "besttime 5 besttime 7\n", {}, 7.0},
        {"ring then ramp on one line",
         "ring" + numbers(translated(1, 2, 3)) + " ramp" + numbers(translated(4, 5, 6)) + "\n",
         {{"ring", translated(1, 2, 3)}, {"ramp", translated(4, 5, 6)}},
         0.0},
        {"fewer than 16 numbers: the rest stays identity, the stopping keyword counts",
         "left 2 3 4 ring" + numbers(translated(1, 1, 1)) + " straight besttime 3",
         {{"left", sparse}, {"ring", translated(1, 1, 1)}, {"straight", kIdentity}},
         3.0},
        {"a keyword with no numbers at the end of the text", "ring", {{"ring", kIdentity}}, 0.0},
        {"nan and inf never reach the matrix or the best time",
         "right nan 2 inf 4 -inf 1 1e39 0 NAN 0 1 0 7 -1e39 0 1 besttime 3 besttime nan besttime 1e39 besttime inf",
         {{"right", unusable}},
         3.0},
        {"a 300-character word is no keyword, and neither is its tail",
         repeated('x', 300) + " " + repeated('a', 296) + "ring" + numbers(translated(1, 1, 1)) + " ramp" +
             numbers(translated(2, 2, 2)),
         {{"ramp", translated(2, 2, 2)}},
         0.0},
        {"a 300-character number reads as a number",
         "straight 1 2." + repeated('0', 298) + " 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
         {{"straight", longNumber}},
         0.0},
    };
}

TEST(TrackFileTest, ParsesEveryRecordShape) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.name);
        pelk::TrackFileData data;
        pelk::parseTrack(c.text, data);
        // The size check must stop the test, since the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(data.records.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i));
            EXPECT_EQ(data.records[i].keyword, c.records[i].keyword);
            const Elements got = elementsOf(data.records[i].matrix);
            for (int k = 0; k < 16; ++k) EXPECT_EQ(got[k], c.records[i].elements[k]) << "element " << k;
        }
        EXPECT_EQ(data.bestTime, c.bestTime);
    }
}

// The writer's exact layout: first line, pieces, rings, best time; default
// stream numbers with 6 significant digits.
TEST(TrackFileTest, FormatsTheSavedLayout) {
    // Each element exercises one formatting rule. 1.23456789 is cut to 1.23457 and 123456.7 rounds
    // to 123457; 1e7 needs an exponent because it has more than 6 digits before the point; 0.0001
    // is still written plainly but 0.00001 becomes 1e-05; negative zero keeps its sign.
    Elements ramp = translated(5, 0, -3);
    ramp[0] = -0.88f;
    ramp[1] = 1.23456789f;
    ramp[2] = 10000000.0f;
    ramp[4] = 0.0001f;
    ramp[6] = 0.00001f;
    ramp[8] = 123456.7f;
    ramp[9] = -0.0f;
    const std::vector<pelk::TrackElement> pieces = {{"ramp", matrixOf(ramp)},
                                                    {"straight", glm::mat4(1.0f)}};
    const std::vector<glm::mat4> rings = {matrixOf(translated(1.5f, 2, 3))};
    const std::string expected =
        "Writing this to a file.\n"
        "ramp -0.88 1.23457 1e+07 0 0.0001 1 1e-05 0 123457 -0 1 0 5 0 -3 1\n"
        "straight 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
        "ring 1 0 0 0 0 1 0 0 0 0 1 0 1.5 2 3 1\n"
        "besttime 12345.7\n";
    EXPECT_EQ(pelk::formatTrack(pieces, rings, 12345.678), expected);
    EXPECT_EQ(pelk::formatTrack({}, {}, 10000000.0), "Writing this to a file.\nbesttime 1e+07\n");

    // A global locale with a decimal comma must not leak into the file.
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // Groups of three digits, so a stream using this locale would write 12345.7 as "12.345,7".
        std::string do_grouping() const override { return "\3"; }
    };
    // The new locale owns the facet and deletes it. The previous global locale is put back before
    // the comparison, so later tests in this process do not run under the comma.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string underComma = pelk::formatTrack(pieces, rings, 12345.678);
    std::locale::global(previous);
    EXPECT_EQ(underComma, expected);
}

// Gives the value a float has after a save and a load: %g rounds to 6 significant digits as a
// default stream does, and strtof reads the result back. For example -3.333333 becomes -3.33333,
// and 9999999 becomes 1e+07.
float roundedTo6Digits(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return std::strtof(text, nullptr);
}

TEST(TrackFileTest, SavedFileReadsBackRoundedTo6Digits) {
    // A fixed seed, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    std::vector<pelk::TrackElement> pieces;
    const char* names[] = {"ramp", "straight", "left", "right"};
    // Dividing by 1, 2, 4 and so on up to 256 spreads the sizes of the numbers, so rounding is
    // tried at different positions of the decimal point.
    for (int i = 0; i < 9; ++i) {
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = value(random) / static_cast<float>(1 << (i % 12));
        pieces.push_back({names[i % 4], m});
    }
    std::vector<glm::mat4> rings = {matrixOf(translated(1e-7f, -3.333333f, 9999999.0f)), glm::mat4(2.0f)};
    const float bestTime = 65432.1234f;

    pelk::TrackFileData data;
    pelk::parseTrack(pelk::formatTrack(pieces, rings, bestTime), data);

    ASSERT_EQ(data.records.size(), pieces.size() + rings.size());
    for (std::size_t i = 0; i < data.records.size(); ++i) {
        const bool isPiece = i < pieces.size();
        // Records come back in the order written, all pieces first, so record 9 is the first ring.
        const glm::mat4& written = isPiece ? pieces[i].matrix : rings[i - pieces.size()];
        EXPECT_EQ(data.records[i].keyword, isPiece ? pieces[i].name : "ring") << i;
        const Elements got = elementsOf(data.records[i].matrix);
        const Elements want = elementsOf(written);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(got[k], roundedTo6Digits(want[k])) << "record " << i << " element " << k;
    }
    EXPECT_EQ(data.bestTime, static_cast<double>(roundedTo6Digits(bestTime)));
}

class TrackFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/zorvel-trackfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/1.track";
    }
    void TearDown() override {
        // A test may leave the folder without write permission, which would keep rm from deleting
        // the files in it.
        chmod(folder.c_str(), 0700);
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Reads the raw bytes. A missing file gives an empty string, just as an empty file does.
    static std::string slurp(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The -A option lists dot files too, so a hidden temporary would show up. ls sorts the names,
    // which lets tests compare against a fixed list.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        std::string command = "ls -A '" + folder + "'";
        FILE* list = popen(command.c_str(), "r");
        char line[512];
        while (list && std::fgets(line, sizeof line, list)) {
            std::string name(line);
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        if (list) pclose(list);
        return names;
    }

    std::string folder;
    std::string path;
};

TEST_F(TrackFileOnDisk, ReadsAFileAndRejectsWhatCannotBeRead) {
    pelk::TrackFileData data;
    // A value no failed read should touch; the checks below show that both failures leave it and
    // the records alone.
    data.bestTime = 42.0;
    EXPECT_FALSE(pelk::readTrackFile(folder + "/missing.track", data));
    EXPECT_FALSE(pelk::readTrackFile(folder, data));  // a folder opens but has no words
    EXPECT_TRUE(data.records.empty());
    EXPECT_EQ(data.bestTime, 42.0);

    ASSERT_TRUE(pelk::writeFileAtomically(path, "ring" + numbers(translated(1, 2, 3)) + "\nbesttime 8\n"));
    ASSERT_TRUE(pelk::readTrackFile(path, data));
    ASSERT_EQ(data.records.size(), 1u);
    EXPECT_EQ(elementsOf(data.records[0].matrix), translated(1, 2, 3));
    EXPECT_EQ(data.bestTime, 8.0);
}

TEST_F(TrackFileOnDisk, SaveReplacesTheFileKeepingItsModeAndRefusesLinks) {
    ASSERT_TRUE(pelk::writeFileAtomically(path, "first"));
    EXPECT_EQ(slurp(path), "first");
    // The mask can only be read by setting it, so it is set to 0 and restored at once. With a mask
    // of 022 a new file must get 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    // The mode is changed between two saves: a replacement made with default permissions would
    // usually lose 0640.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(pelk::writeFileAtomically(path, "second"));
    EXPECT_EQ(slurp(path), "second");
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A link is never saved through, even to a file of ours beside it: link and file stay.
    const std::string link = folder + "/link.track";
    ASSERT_EQ(symlink("1.track", link.c_str()), 0);
    std::string why;
    EXPECT_FALSE(pelk::writeFileAtomically(link, "third", why));
    EXPECT_EQ(why, "it is a link to 1.track, not a regular file: left as it is");
    struct stat linkInfo {};
    // lstat describes the link itself; stat would follow it and report on 1.track.
    ASSERT_EQ(lstat(link.c_str(), &linkInfo), 0);
    EXPECT_TRUE(S_ISLNK(linkInfo.st_mode));
    EXPECT_EQ(slurp(path), "second");

    EXPECT_EQ(entries(), (std::vector<std::string>{"1.track", "link.track"}));  // no temporary left behind
}

// Runs a save in a child that cannot write into the folder, even when the tests run as root.
int saveAsUnprivilegedChild(const std::string& folder, const std::string& path, const std::string& content) {
    const pid_t child = fork();
    if (child == 0) {
        // Root ignores permission bits, so the child gives up its rights first. Groups go before
        // the user, because after setuid it may no longer change them. Exit code 3 means this
        // failed, 1 that the save claimed success, and 0 that it returned false as wanted.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        chmod(folder.c_str(), 0555);  // works when we own it; root's folder is already foreign now
        // _exit skips the exit handlers and stream flushing inherited from the test process, so
        // the child cannot repeat the parent's output.
        _exit(pelk::writeFileAtomically(path, content) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 stands for a child that did not exit by itself, so a crash is not taken for a refused
    // save.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(TrackFileOnDisk, FailedSaveReturnsFalseAndKeepsTheOldFile) {
    ASSERT_TRUE(pelk::writeFileAtomically(path, "old content\n"));

    // mkdtemp makes the folder 0700, which would keep another user from even reaching the file.
    // Opening it for reading makes the refused write the thing under test.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);  // others may look but not write
    EXPECT_EQ(saveAsUnprivilegedChild(folder, path, "new content\n"), 0) << "1 means the save claimed success";
    // Undoes the child's 0555, which would otherwise make the mkdir below fail when not running as
    // root.
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(slurp(path), "old content\n");

    // The rename itself fails when a folder sits where the file should go: the temporary must go too.
    const std::string blocked = folder + "/blocked";
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    EXPECT_FALSE(pelk::writeFileAtomically(blocked, "new content\n"));
    EXPECT_FALSE(pelk::writeFileAtomically(folder + "/no/such/folder/1.track", "new content\n"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"1.track", "blocked"}));
    EXPECT_EQ(slurp(path), "old content\n");
}

// Writes one ring after the pieces, so 3000 pieces parse to 3001 records. The shift makes the
// positions differ between two tracks, and the size gives a kill time to land during a write.
std::string bigTrack(int pieces, float shift, double bestTime) {
    std::vector<pelk::TrackElement> elements;
    const char* names[] = {"ramp", "straight", "left", "right"};
    for (int i = 0; i < pieces; ++i) {
        elements.push_back({names[i % 4], matrixOf(translated(i * 1.25f + shift, -0.5f * i, shift - i))});
    }
    return pelk::formatTrack(elements, {matrixOf(translated(shift, shift, shift))}, bestTime);
}

// A save killed at any moment leaves either the whole old file or the whole new one.
TEST_F(TrackFileOnDisk, SaveKilledMidwayLeavesOneCompleteFile) {
    const std::array<std::string, 2> contents = {bigTrack(3000, 0.5f, 1111.0), bigTrack(2000, 7.25f, 2222.0)};
    // The file exists before the first child starts, so a child killed before finishing any save
    // still leaves a complete file.
    ASSERT_TRUE(pelk::writeFileAtomically(path, contents[0]));

    const unsigned seed = std::random_device{}();
    // Shown only when a check fails. The seed repeats the delays, though not how the system
    // schedules the child.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(2000, 40000);
    std::array<int, 2> seen = {0, 0};
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Starts at 1, so the first save replaces contents[0] with contents[1], and later ones
            // alternate. The loop has no end, so the child never returns into the test framework.
            for (unsigned i = 1;; ++i) pelk::writeFileAtomically(path, contents[i % 2]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting for the child's end makes sure nothing is still writing when the file is read.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = slurp(path);
        const bool isFirst = now == contents[0];
        // The whole content is compared, so a mix of both tracks or a shortened one fails here
        // even if it would still parse.
        ASSERT_TRUE(isFirst || now == contents[1]) << "round " << round << ": torn file of " << now.size() << " bytes";
        ++seen[isFirst ? 0 : 1];
        pelk::TrackFileData data;
        ASSERT_TRUE(pelk::readTrackFile(path, data));
        EXPECT_EQ(data.records.size(), isFirst ? 3001u : 2001u);
        EXPECT_EQ(data.bestTime, isFirst ? 1111.0 : 2222.0);
    }
    // How the kills were spread is only recorded, not checked, because it depends on timing.
    RecordProperty("first_seen", seen[0]);
    RecordProperty("second_seen", seen[1]);
}

}  // namespace
