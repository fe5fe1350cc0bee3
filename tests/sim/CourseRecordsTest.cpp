// The player's records: what a broken or foreign file leaves (one line, no records, no
// file lost), that a new record never touches another course's, and that a save killed
// at any moment leaves the old file or the new one.
#include "game/courses/CourseRecords.h"
#include "game/courses/CourseSet.h"
#include "platform/FolderLock.h"
#include "tests/support/TempFolderTest.h"
#include "platform/CollectingLog.h"
#include "tests/support/TestConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace pelk {
namespace {

// Each test writes a records file into a temporary folder by hand, loads it through CourseRecords,
// and checks three things: the number of log lines, the records found, and the bytes left on disk.
// Load comes before the first find or offer, because the later checks compare against what the
// file held. Offers then trigger saves, which are read back raw or through a second CourseRecords,
// so memory and disk are checked separately. The folder is also the base for the CourseSet test at
// the end, where records are reached through the chosen course.
class Records : public test::TempFolderTest {
protected:
    // Binary mode keeps \r, NUL and a missing final newline exactly as given. The stream is a
    // temporary, so it is flushed and closed before the next statement reads the file.
    void put(const std::string& name, const std::string& text) { std::ofstream(at(name), std::ios::binary) << text; }
    // Counts newline characters, so a logged message counts as a line only once its newline is
    // there.
    static int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
};

TEST_F(Records, ABrokenOrForeignFileIsSaidInOneLineAndGivesNoRecords) {
    const struct {
        const char* name;
        // A std::string and not a char pointer, because the binary case starts with a NUL byte.
        // Its explicit length of 20 is three odd bytes plus the 17 of the header line.
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another program's file", "[settings]\nvolume=3\n"},
        {"a track file", "ramp 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\nbesttime 41234\n"},
        {"a later version", "zorvel-records 2\n2.track 41234 gold\n"},
        {"the header with trailing words", "zorvel-records 1 extra\n2.track 41234 gold\n"},
        {"binary", std::string("\0\xff\x01zorvel-records 1\n", 20)},
        {"no header, records only", "2.track 41234 gold\n"},
    };
    for (const auto& c : cases) {
        put("records", c.text);
        platform::CollectingLog out;
        CourseRecords records(at("records"), out);
        records.load();
        EXPECT_EQ(lines(out.text()), 1) << c.name << ": " << out.text();
        // Three of the cases hold a well-formed 2.track line under a wrong or absent header, so
        // this shows that the header decides for the whole file.
        EXPECT_FALSE(records.find("2.track")) << c.name;
        EXPECT_EQ(slurp(at("records")), c.text) << c.name << ": reading changed the file";
    }
}

// A FIFO never blocks the game, a folder or a link is no file of ours: said in one line,
// neither moved nor saved over (the player mends it), and every save says so.
TEST_F(Records, AFifoFolderOrLinkInItsPlaceIsSaidAndNeverMovedNorSavedOver) {
    // A valid file with a 2.track record: if load followed the link, the find below would succeed.
    put("elsewhere", "zorvel-records 1\n2.track 40000 bronze\n");
    const struct {
        const char* name;
        std::filesystem::file_type type;
        int (*make)(const char* path);
    } cases[] = {
        {"a FIFO", std::filesystem::file_type::fifo, [](const char* path) { return mkfifo(path, 0600); }},
        {"a folder", std::filesystem::file_type::directory, [](const char* path) { return mkdir(path, 0700); }},
        {"a link", std::filesystem::file_type::symlink, [](const char* path) { return symlink("elsewhere", path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. For a link, remove_all takes the link itself and not
        // its target.
        std::filesystem::remove_all(at("records"));
        ASSERT_EQ(c.make(at("records").c_str()), 0);
        platform::CollectingLog out;
        CourseRecords records(at("records"), out);
        // Nobody writes to the FIFO, so a plain blocking open for reading would hang the test
        // here.
        records.load();
        EXPECT_EQ(lines(out.text()), 1) << out.text();
        EXPECT_FALSE(records.find("2.track")) << "not read through a link either";
        // True means the time is a new record in memory. It does not promise a save, which fails
        // in each of these cases.
        ASSERT_TRUE(records.offer("2.track", 30000.0, Medal::Gold));
        EXPECT_EQ(lines(out.text()), 2) << out.text();
        EXPECT_NE(out.text().find("The records " + at("records") + " are not saved"), std::string::npos) << out.text();
        // symlink_status looks at the entry itself; plain status would follow the link and report
        // a regular file.
        EXPECT_EQ(std::filesystem::symlink_status(at("records")).type(), c.type);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at("records.unreadable"))));
    }
    // The link case came last and offered a better time, so a save through the link would show
    // here.
    EXPECT_EQ(slurp(at("elsewhere")), "zorvel-records 1\n2.track 40000 bronze\n");
}

TEST_F(Records, BrokenLinesAreSkippedSaidOnceAndKeptWhenAnotherCourseIsSaved) {
    // Seven lines that fail in different ways: missing fields, a time that is not a plain number,
    // an unknown medal, a word too many, and a second line for a course already read.
    const std::string broken[] = {
        "3.track", "3.track 41234", "3.track 4x gold", "3.track -1 gold", "3.track 41234 platinum",
        "3.track 41234 gold extra", "2.track 99 author",  // a second line for 2.track
    };
    // The \r\n ending and the blank line are tolerated: the count checked below is 7, the size of
    // the array, so neither is taken for broken.
    std::string text = "zorvel-records 1\n2.track 41234 gold\r\n\n";
    for (const std::string& line : broken) text += line + "\n";
    text += "4.track 70000 none";  // no newline at the end
    put("records", text);
    platform::CollectingLog said;
    CourseRecords records(at("records"), said);
    {
        records.load();
        EXPECT_EQ(lines(said.text()), 1) << said.text();
        EXPECT_NE(said.text().find(std::to_string(std::size(broken)) + " broken"), std::string::npos) << said.text();
    }
    // The first line for a course wins, even though the later one, 99 author, has the shorter
    // time.
    EXPECT_EQ(records.find("2.track"), (CourseRecord{41234, Medal::Gold}));
    EXPECT_EQ(records.find("4.track"), (CourseRecord{70000, Medal::None}));
    EXPECT_FALSE(records.find("3.track"));

    // Saving one course rewrites the whole file, so the records and broken lines already read must
    // be carried over. The \r of 2.track's line is gone afterwards.
    ASSERT_TRUE(records.offer("5.track", 30000.0, Medal::Silver));
    const std::string saved = slurp(at("records"));
    EXPECT_NE(saved.find("2.track 41234 gold\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("4.track 70000 none\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("5.track 30000 silver\n"), std::string::npos) << saved;
    for (const std::string& line : broken) EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line;

    // A record of 3.track replaces the broken lines about it.
    ASSERT_TRUE(records.offer("3.track", 50000.0, Medal::Bronze));
    // Six of the seven broken lines were about 3.track and went with its new record; a fresh load
    // finds the one left.
    platform::CollectingLog out;
    CourseRecords again(at("records"), out);
    again.load();
    EXPECT_EQ(again.find("3.track"), (CourseRecord{50000, Medal::Bronze}));
    EXPECT_EQ(again.find("2.track"), (CourseRecord{41234, Medal::Gold}));
    EXPECT_EQ(again.find("5.track"), (CourseRecord{30000, Medal::Silver}));
    EXPECT_NE(out.text().find("1 broken"), std::string::npos) << out.text();  // 2.track's second line
}

TEST_F(Records, OnlyAStrictlyShorterTimeIsANewRecordAndTheMedalNeverGoesDown) {
    CourseRecords records(at("records"), pelk::testConsole());
    records.load();
    const struct {
        double time;
        Medal earned;
        bool isRecord;
        CourseRecord after;
    } steps[] = {
        {10000000.0, Medal::None, false, {}},  // no best time: nothing raced
        {45000.7, Medal::Silver, true, {45000, Medal::Silver}},
        {45000.0, Medal::Silver, false, {45000, Medal::Silver}},  // the same whole ms
        {45001.0, Medal::Silver, false, {45000, Medal::Silver}},
        {44999.0, Medal::Bronze, true, {44999, Medal::Silver}},   // the author time grew since
        {40000.0, Medal::Author, true, {40000, Medal::Author}},
    };
    // The steps share one CourseRecords, so each builds on the record left by those before it.
    // 45000.7 is stored as 45000, which is why 45000.0 next is no improvement.
    for (const auto& s : steps) {
        EXPECT_EQ(records.offer("2.track", s.time, s.earned), s.isRecord) << s.time;
        // A bestMs of 0 stands for no record. A refused offer must not create the file either.
        if (s.after.bestMs == 0) {
            EXPECT_FALSE(records.find("2.track"));
            EXPECT_FALSE(std::filesystem::exists(at("records")));
        } else {
            EXPECT_EQ(records.find("2.track"), s.after) << s.time;
            // A second reader after each step shows that the save is complete when offer returns,
            // and that a refused time left the file alone.
            CourseRecords reread(at("records"), pelk::testConsole());
            reread.load();
            EXPECT_EQ(reread.find("2.track"), s.after) << s.time;
        }
    }
}

TEST_F(Records, AForeignFileIsKeptAsideBeforeTheFirstSaveNeverWrittenOver) {
    put("records", "not ours\n");
    platform::CollectingLog out;
    CourseRecords records(at("records"), out);
    records.load();
    ASSERT_TRUE(records.offer("2.track", 30000.0, Medal::Gold));
    EXPECT_EQ(slurp(at("records.unreadable")), "not ours\n");
    EXPECT_EQ(slurp(at("records")), "zorvel-records 1\n2.track 30000 gold\n");
    // One line from the load and one more from the offer that moved the file aside.
    EXPECT_EQ(lines(out.text()), 2) << out.text();
}

TEST_F(Records, WhileAnotherGameHoldsTheFolderNothingIsWritten) {
    put("records", "zorvel-records 1\n1.track 20000 gold\n");
    platform::FolderLock other(folder);
    ASSERT_TRUE(other.held());
    // Taken second on purpose: the lock conflicts even within one process, so this one stands for
    // the game that came too late.
    platform::FolderLock mine(folder);
    ASSERT_TRUE(mine.takenByAnother());
    CourseRecords records(at("records"), pelk::testConsole(), &mine);
    records.load();
    // The player still gets the new record in memory; only the file stays as the other game left
    // it.
    EXPECT_TRUE(records.offer("1.track", 19000.0, Medal::Author));
    EXPECT_EQ(slurp(at("records")), "zorvel-records 1\n1.track 20000 gold\n");
}

// A child saves new records of one course as fast as it can and is killed at random
// moments: after every kill the file reads whole, with the other course's record as it was.
TEST_F(Records, ASaveKilledMidwayLeavesTheOldFileOrTheNewOne) {
    put("records", "zorvel-records 1\n1.track 20000 gold\n2.track 9000000 none\n");
    std::mt19937 random(std::random_device{}());
    // Carried across the kills, so each round is compared with the file the previous one left.
    std::uint32_t lastSeen = 9000000;
    for (int kill = 0; kill < 12; ++kill) {
        // The child says each finished save down a pipe; the kill comes once one has, at
        // a random moment within the next few saves.
        int saves[2];
        ASSERT_EQ(pipe(saves), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saves[0]);
            // The parent never drains the pipe. Once it filled up, a blocking write would stall
            // the child, and the kill would no longer land among saves.
            fcntl(saves[1], F_SETFL, O_NONBLOCK);
            CourseRecords records(at("records"), pelk::testConsole());
            records.load();
            // Counts down from the record on disk, one ms at a time, so each offer is strictly
            // shorter and causes a save.
            for (std::uint32_t ms = records.find("2.track")->bestMs - 1; ms > 0; --ms) {
                if (records.offer("2.track", ms, Medal::None)) {
                    [[maybe_unused]] const ssize_t said = write(saves[1], "s", 1);
                }
            }
            // _exit skips the exit handlers and test teardown that the child inherited from the
            // parent.
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies early ends the poll by
        // hangup instead of running out the 20 s.
        close(saves[1]);
        pollfd firstSave = {saves[0], POLLIN, 0};
        EXPECT_EQ(poll(&firstSave, 1, 20000), 1) << "kill " << kill << ": no save within 20 s";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Reaping the child first makes sure that nothing is still writing when the file is read.
        waitpid(child, &status, 0);
        close(saves[0]);
        // Fails if the child ended by itself, since then no save was interrupted.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = slurp(at("records"));
        std::vector<std::pair<std::string, CourseRecord>> read;
        std::vector<std::string> kept;
        std::string why;
        ASSERT_TRUE(CourseRecords::parse(text, read, kept, why)) << "kill " << kill << ": " << why << "\n" << text;
        EXPECT_TRUE(kept.empty()) << text;
        ASSERT_EQ(read.size(), 2u) << text;
        EXPECT_EQ(read[0].first, "1.track");
        EXPECT_EQ(read[0].second, (CourseRecord{20000, Medal::Gold}));
        EXPECT_EQ(read[1].first, "2.track");
        // The time may only fall from round to round; a rise would mean that an older file had
        // come back.
        EXPECT_LE(read[1].second.bestMs, lastSeen);
        lastSeen = read[1].second.bestMs;
    }
    EXPECT_LT(lastSeen, 9000000u) << "a finished save left no new record";
}

TEST_F(Records, LeftoversOfKilledSavesFromBeforeThisRunGoAtLoad) {
    put(".records.AbC123", "zorvel-records 1\n");
    put(".other.AbC123", "x");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(at(".records.AbC123"), old);
    // Both files are equally old, so only the name can decide which one load removes.
    std::filesystem::last_write_time(at(".other.AbC123"), old);
    CourseRecords records(at("records"), pelk::testConsole());
    records.load();
    EXPECT_FALSE(std::filesystem::exists(at(".records.AbC123")));
    EXPECT_TRUE(std::filesystem::exists(at(".other.AbC123")));
}

class CourseSetFolder : public Records {
protected:
    void SetUp() override {
        // Runs first, since put writes into the folder that the base fixture prepares.
        Records::SetUp();
        put("1.track", "");
        put("2.track", "");
        put("3.track", "");
        put("courses.list", "1.track 40000 Meadow Run\n2.track 20000 Hairpin Valley\n3.track 30000 Third\n");
    }
};

TEST_F(CourseSetFolder, TheScreensSayTheChosenCourseItsNumberRecordAndMedals) {
    CourseSet courses(folder, pelk::testConsole());
    EXPECT_EQ(courses.chosenCourse().file, "1.track");
    // 40000 ms: gold 44000, silver 50000, bronze 60000.
    EXPECT_EQ(courses.startLines(), (std::vector<std::string>{"Meadow Run", "1 / 3", "No record yet",
                                                               "A 00:40:00  G 00:44:00", "S 00:50:00  B 01:00:00"}));
    // Steps wrap at both ends: from index 0 back to 2, then two forward to 4, which is 1 among
    // three courses.
    courses.step(-1);
    EXPECT_EQ(courses.chosenCourse().file, "3.track");
    courses.step(2);
    EXPECT_EQ(courses.chosenIndex(), 1u);
    EXPECT_EQ(courses.trackPath(), folder + "/2.track");
    EXPECT_EQ(courses.ghostPath(), folder + "/2.ghost");

    // Lost without a record: bronze is the first to aim for (20000 x 1.5).
    EXPECT_EQ(courses.medalLine(false, 10000000.0), "Next: Bronze 00:30:00");
    // 21500 lies between the author's 20000 and the gold limit of 22000 (x 1.1), so it earns gold.
    // On screen it reads 00:21:50, the last field being hundredths.
    ASSERT_TRUE(courses.recordFinish(21500.0));
    EXPECT_EQ(courses.medalLine(true, 21500.0), "Gold medal!  Next: Author 00:20:00");
    EXPECT_EQ(courses.medalLine(false, 21500.0), "Next: Author 00:20:00");
    EXPECT_EQ(courses.startLines(), (std::vector<std::string>{"Hairpin Valley", "2 / 3", "Best 00:21:50  Gold",
                                                               "A 00:20:00  G 00:22:00", "S 00:25:00  B 00:30:00"}));
    ASSERT_TRUE(courses.recordFinish(19000.0));
    EXPECT_EQ(courses.medalLine(true, 19000.0), "Author medal!");
    // With the author medal held there is nothing left to aim for, even after a slower race.
    EXPECT_EQ(courses.medalLine(false, 25000.0), "Author medal: the best there is");
    EXPECT_EQ(courses.listLines(), (std::vector<std::string>{"  1 Meadow Run  --",
                                                              "    A 00:40:00 G 00:44:00 S 00:50:00 B 01:00:00",
                                                              "> 2 Hairpin Valley  00:19:00 Author",
                                                              "    A 00:20:00 G 00:22:00 S 00:25:00 B 00:30:00",
                                                              "  3 Third  --",
                                                              "    A 00:30:00 G 00:33:00 S 00:37:50 B 00:45:00"}));
    // Only the chosen course's record is there, and it reads back in a new game.
    CourseSet next(folder, pelk::testConsole());
    // A new set starts at the first course again, so one step reaches 2.track.
    next.step(1);
    EXPECT_EQ(next.record(), (CourseRecord{19000, Medal::Author}));
    next.step(1);
    EXPECT_FALSE(next.record());
}

}  // namespace
}  // namespace pelk
