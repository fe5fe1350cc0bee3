// zorvel-replay --verify TRACK REPLAY as a player runs it: the finish time on standard
// output and 0 for a replay that wins the course; anything else one line on standard
// error and 1; a wrong command line 2 with the usage.
#include "replay/AutopilotRecording.h"
#include "replay/ReplayFile.h"
#include "tests/support/TempFolderTest.h"
#include "track/Course.h"
#include "track/CourseCatalogue.h"
#include "track/TrackFile.h"
#include "zorvel/Version.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#if !defined(ZORVEL_REPLAY) || !defined(ZORVEL_COURSEGEN_PROGRAM)
#error "ZORVEL_REPLAY and ZORVEL_COURSEGEN_PROGRAM must name the built programs"
#endif

namespace pelk::replay {
namespace {

// The slash at the end lets the tests append a bare file name such as "1.track". One refusal case
// starts the program in the test's own folder, so this path must hold from there too.
const std::string tracks = std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel/Tracks/";

// A status of -1 is no exit code, so a run that did not end by itself matches none of the 0, 1 or
// 2 the tests expect.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class ReplayCommandTest : public test::TempFolderTest {
protected:
    // The program with these arguments, started in folder `in`.
    Outcome run(const std::vector<std::string>& args, const std::string& in = ZORVEL_STAGE_DIR,
                const std::string& program = ZORVEL_REPLAY) {
        // Each path and argument stands in single quotes, so spaces reach the program unchanged;
        // none may hold a single quote itself. The && keeps the program from running in the wrong
        // folder when cd fails.
        std::string command = "cd '" + in + "' && '" + program + "'";
        for (const std::string& arg : args) command += " '" + arg + "'";
        // Every run writes the same two files, so their text is read into the result before the
        // next run replaces it. With /dev/null as input the program cannot wait for a terminal.
        command += " >'" + at("out") + "' 2>'" + at("err") + "' </dev/null";
        const int raw = std::system(command.c_str());
        Outcome result;
        // WEXITSTATUS means something only after a normal exit. The status is the shell's, which
        // passes the program's on: a program killed by signal 11 may read as 139, which no test
        // takes for a refusal.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = slurp(at("out"));
        result.err = slurp(at("err"));
        return result;
    }

    static Course courseOf(const std::string& trackPath) {
        TrackFileData data;
        // gtest's ASSERT macros return without a value and so cannot stand in a function that
        // returns a Course; a failed read is noted and the test goes on.
        EXPECT_TRUE(readTrackFile(trackPath, data)) << trackPath;
        return Course::fromTrack(data);
    }

    // The autopilot's run of the shipped course file, written into the test's folder.
    std::string autopilotReplay(const std::string& trackFile, ReplayRun* kept = nullptr) {
        const std::optional<ReplayRun> recorded = AutopilotRecording::record(courseOf(tracks + trackFile), pelk::testConsole());
        EXPECT_TRUE(recorded) << "the autopilot did not finish " << trackFile;
        // An empty path tells the caller there is no replay; the tests assert on it before they
        // start the program.
        if (!recorded) return {};
        const std::string path = at(trackFile + ".replay");
        std::string why;
        EXPECT_TRUE(writeReplayFile(path, *recorded, why)) << why;
        if (kept) *kept = *recorded;
        return path;
    }

    static void put(const std::string& path, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a program is started on it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// Counts line ends, not pieces of text: a message without its closing newline counts as 0 lines
// and fails the one-line check.
std::size_t lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(ReplayCommandTest, TheAutopilotsRunOfEveryShippedCourseIsVerified) {
    const CourseCatalogue shipped = CourseCatalogue::load(tracks, pelk::testConsole());
    // Without a lower bound an empty catalogue would pass, as the loop below would check nothing.
    ASSERT_GE(shipped.courses.size(), 10u);
    for (const CourseEntry& course : shipped.courses) {
        SCOPED_TRACE(course.file);
        ReplayRun recorded;
        const std::string replay = autopilotReplay(course.file, &recorded);
        ASSERT_FALSE(replay.empty());
        const Outcome verified = run({"--verify", tracks + course.file, replay});
        EXPECT_EQ(verified.status, 0) << verified.err;
        EXPECT_EQ(verified.err, "");
        // The program prints whole milliseconds and a newline: a finish time of 23600.0 is
        // expected as "23600\n".
        EXPECT_EQ(verified.out, std::to_string(std::llround(recorded.finishTime)) + "\n");
        // The author time is the autopilot's own time on the course: the replay races it.
        EXPECT_EQ(verified.out, std::to_string(course.authorMs) + "\n");
        std::cout << course.file << " (" << course.name << "): verified, " << verified.out;
    }
}

// The shipped 2.track is seed 21's course of 12 pieces at difficulty 1: the generator's
// replay of it, written without the course, wins the shipped file.
TEST_F(ReplayCommandTest, TheCourseGeneratorWritesTheAutopilotsRunAsAReplay) {
    const Outcome generated =
        run({"--seed", "21", "--pieces", "12", "--difficulty", "1", "--replay", at("2.replay")}, ZORVEL_STAGE_DIR,
            ZORVEL_COURSEGEN_PROGRAM);
    ASSERT_EQ(generated.status, 0) << generated.out << generated.err;
    EXPECT_NE(generated.out.find("wrote " + at("2.replay")), std::string::npos) << generated.out;
    // The replay is raced on the shipped file, not on a freshly generated one. A replay is refused
    // on any course but its own, so this also fails when the generator's course for these
    // arguments drifts from the shipped 2.track.
    const Outcome verified = run({"--verify", tracks + "2.track", at("2.replay")});
    ASSERT_EQ(verified.status, 0) << verified.err;
    const CourseCatalogue shipped = CourseCatalogue::load(tracks, pelk::testConsole());
    // Checked before the cast below: a negative index would become a huge std::size_t and read far
    // outside the list.
    ASSERT_GE(shipped.indexOf("2.track"), 0);
    EXPECT_EQ(verified.out, std::to_string(shipped.courses[static_cast<std::size_t>(shipped.indexOf("2.track"))].authorMs) + "\n");
}

TEST_F(ReplayCommandTest, WhatIsNotAWinningReplayIsRefusedInOneLine) {
    ReplayRun recorded;
    const std::string good = autopilotReplay("1.track", &recorded);
    ASSERT_FALSE(good.empty());
    const std::string bytes = slurp(good);

    // One bit of byte 200 changes and the length stays, so the checksum has to tell.
    put(at("flipped.replay"), bytes.substr(0, 200) + static_cast<char>(bytes[200] ^ 1) + bytes.substr(201));
    put(at("truncated.replay"), bytes.substr(0, bytes.size() / 2));
    std::string wrongVersion = bytes;
    // Byte 8 is the low byte of the version, right after the eight bytes that mark the file as a
    // replay. The checksum is not redone, so the expected "version 7" also shows that the version
    // is looked at first.
    wrongVersion[8] = 7;
    put(at("version.replay"), wrongVersion);
    {
        std::ofstream big(at("oversize.replay"), std::ios::binary);
        big << bytes;
        // Writing one byte at this offset makes the file one byte longer than the limit, the gap
        // reading as zeros. It still begins with a good replay, so only its size speaks against
        // it.
        big.seekp(static_cast<std::streamoff>(kMaxReplayFileSize));
        big.put('\0');
    }
    ReplayRun letGo = recorded;
    // The first 60 steps stay as recorded; after them no key is held. The file is written anew
    // with a matching checksum, so only racing it can show that it does not win.
    for (std::size_t i = 60; i < letGo.steps.size(); ++i) letGo.steps[i].held = 0;
    std::string why;
    ASSERT_TRUE(writeReplayFile(at("letgo.replay"), letGo, why)) << why;

    // The course with one ring moved a hundredth along x.
    TrackFileData course;
    ASSERT_TRUE(readTrackFile(tracks + "1.track", course));
    for (TrackRecord& record : course.records) {
        if (record.keyword != "ring") continue;
        // Column 3 of the matrix is the position. A hundredth is little beside the one unit within
        // which a ring is taken, so the refusal must come from the course's digest, not from a
        // lost race.
        record.matrix[3].x += 0.01f;
        break;
    }
    put(at("moved.track"), Course::fromTrack(course).text());

    struct Case {
        const char* name;
        std::string track;
        std::string replay;
        std::string in;
        const char* said;
    };
    // Each case spoils one thing and keeps the rest good. The last one has a good course and
    // replay and changes only the folder the program starts in, because the meshes are looked up
    // from there.
    const Case cases[] = {
        {"a flipped byte", tracks + "1.track", at("flipped.replay"), ZORVEL_STAGE_DIR, "checksum"},
        {"a truncated file", tracks + "1.track", at("truncated.replay"), ZORVEL_STAGE_DIR, "truncated"},
        {"another version", tracks + "1.track", at("version.replay"), ZORVEL_STAGE_DIR, "version 7"},
        {"a file larger than any replay", tracks + "1.track", at("oversize.replay"), ZORVEL_STAGE_DIR, "not used"},
        {"no replay file", tracks + "1.track", at("none.replay"), ZORVEL_STAGE_DIR, "no such file"},
        {"a folder for a replay", tracks + "1.track", folder, ZORVEL_STAGE_DIR, "not used"},
        {"a course changed by one ring", at("moved.track"), good, ZORVEL_STAGE_DIR, "recorded on another course"},
        {"another course", tracks + "2.track", good, ZORVEL_STAGE_DIR, "recorded on another course"},
        {"no course file", at("none.track"), good, ZORVEL_STAGE_DIR, "cannot read the course"},
        {"steering let go", tracks + "1.track", at("letgo.replay"), ZORVEL_STAGE_DIR, "does not win"},
        {"no piece meshes where it runs", tracks + "1.track", good, folder, "no piece meshes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome refused = run({"--verify", c.track, c.replay}, c.in);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(lines(refused.err), 1u) << refused.err;
        // rfind from position 0 can match only at the start, so this asks whether the line begins
        // with the program's name.
        EXPECT_EQ(refused.err.rfind("zorvel-replay: ", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
    }
}

TEST_F(ReplayCommandTest, HelpVersionAndAWrongCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // what standard output starts with
        const char* err;  // what standard error holds ("" for nothing)
    };
    // Help and version win over the rest of the line, wherever they stand: an unknown option
    // before --version still gives 0, and so does --help in place of the replay file.
    const Case cases[] = {
        {{"--help"}, 0, "usage: zorvel-replay --verify TRACK REPLAY", ""},
        {{"--version"}, 0, "zorvel-replay " + std::string(gameVersion) + "\n", ""},
        {{}, 2, "", "usage: zorvel-replay"},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"--verify"}, 2, "", "needs a track file and a replay file"},
        {{"--verify", "1.track"}, 2, "", "needs a track file and a replay file"},
        {{"--verify", "a", "b", "c"}, 2, "", "needs a track file and a replay file"},
        {{"--verify", "a", "--help"}, 0, "usage: zorvel-replay", ""},
        {{"--bogus", "--version"}, 0, "zorvel-replay " + std::string(gameVersion) + "\n", ""},
    };
    for (const Case& c : cases) {
        // With no arguments there is no args[0] to read, hence the separate label; three files
        // after --verify are traced as "--verify and 3".
        SCOPED_TRACE(c.args.empty() ? std::string("nothing") : c.args[0] + " and " + std::to_string(c.args.size() - 1));
        const Outcome result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        // An empty c.out is a prefix of any text and proves nothing here; the error cases
        // therefore check below that standard output is empty.
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
        if (*c.err == '\0') {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
            EXPECT_NE(result.err.find("usage: zorvel-replay"), std::string::npos) << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
}

}  // namespace
}  // namespace pelk::replay
