// Every file the game saves into the player's folder: a link out of the folder, a FIFO,
// a device or a folder in its place is refused in one line and left as it is, and what a
// link points at is never written. The options file alone may be a link to a regular
// file of the player's own (dotfile managers do that).
#include "coursegen/CourseGenerator.h"
#include "coursegen/DayCourse.h"
#include "game/courses/CourseRecords.h"
#include "game/options/OptionsFile.h"
#include "game/courses/PlayerCourses.h"
#include "ghost/Ghost.h"
#include "platform/RegularFile.h"
#include "tests/support/CoutCapture.h"
#include "tests/support/TempFolderTest.h"
#include "track/TrackFile.h"
#include "track/TrackSaveGuard.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelk {
namespace {

const std::string sentinelText = "the player's own file, not ours\n";

class PlayerFolder : public test::TempFolderTest {
protected:
    void SetUp() override {
        test::TempFolderTest::SetUp();
        ASSERT_EQ(mkdir(at("player").c_str(), 0700), 0);
        put(at("sentinel"), sentinelText);
    }
    static void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static mode_t typeOf(const std::string& path) {
        struct stat info {};
        return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }
    std::string inPlayer(const std::string& name) const { return at("player/" + name); }
};

coursegen::ProvenCourse smallCourse() {
    coursegen::ProvenCourse proven;
    for (int i = 0; !proven.course.pieces.size(); ++i) {
        if (auto made = coursegen::CourseGenerator(7, 8, 1).candidate(i)) proven.course = *made;
    }
    proven.raceTime = 9000.0;
    proven.bestTime = 11700.0;
    return proven;
}

struct Saver {
    const char* file;
    // Saves it in folder; what it printed goes to said, why (when it gives one) to why.
    std::function<bool(const std::string& folder, std::string& why)> save;
};

const Saver savers[] = {
    {"1.track",
     [](const std::string& folder, std::string& why) {
         return writeFileAtomically(folder + "/1.track", "ring 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n", why);
     }},
    {"1.ghost",
     [](const std::string& folder, std::string&) {
         ghost::Ghost ghost(pelk::testConsole(), folder + "/1.ghost");
         ghost.startRace(7, 0);
         for (std::uint32_t t = 0; t < 1000; t += 100) ghost.recordFrame(t, glm::mat4(1.0f));
         return ghost.finishRace(1000, glm::mat4(1.0f), true);
     }},
    {"records",
     [](const std::string& folder, std::string&) {
         CourseRecords records(folder + "/records", pelk::testConsole());
         records.load();
         records.offer("1.track", 20000.0, Medal::Gold);
         // The record changes in memory either way: saved is what the file now holds.
         std::string text, why;
         int error = 0;
         return platform::readRegularFile(folder + "/records", CourseRecords::maxFileBytes, text, error, why,
                                          platform::Links::Refuse) &&
                text == records.text();
     }},
    {"player.list",
     [](const std::string& folder, std::string& why) {
         PlayerCourses courses(folder, pelk::testConsole());
         courses.load();
         return courses.add("ring 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\nbesttime 9000\n", 9000, why).has_value();
     }},
    {"options",
     [](const std::string& folder, std::string&) {
         Options changed;
         changed.musicVolume = 0.5f;
         return OptionsFile(folder + "/options", pelk::testConsole()).save(changed);
     }},
    {"day.track",
     [](const std::string& folder, std::string& why) {
         return coursegen::DayCourse::store(folder + "/day.track", smallCourse(), why);
     }},
};

struct Hostile {
    const char* kind;
    mode_t type;        // what must stay at the file's name
    const char* named;  // what the refusal names
};

const Hostile hostiles[] = {
    {"link out of the folder", S_IFLNK, "a link"},
    {"FIFO", S_IFIFO, "a FIFO"},
    {"device", S_IFCHR, "a character device"},
    {"folder", S_IFDIR, "a folder"},
};

TEST_F(PlayerFolder, EverySaveRefusesALinkFifoDeviceOrFolderAndLeavesItAndItsTargetAlone) {
    ASSERT_EQ(geteuid(), 0u) << "making device nodes needs root (CI runs as root)";
    for (const Saver& saver : savers) {
        for (const Hostile& hostile : hostiles) {
            SCOPED_TRACE(std::string(saver.file) + " as a " + hostile.kind);
            ASSERT_EQ(std::system(("rm -rf '" + at("player") + "' && mkdir '" + at("player") + "'").c_str()), 0);
            // Another user's file: not even the options may be written through a link to it.
            put(at("sentinel"), sentinelText);
            ASSERT_EQ(chown(at("sentinel").c_str(), 65534, 65534), 0);
            const std::string path = inPlayer(saver.file);
            const std::string type = hostile.kind;
            if (type == "link out of the folder") {
                ASSERT_EQ(symlink("../sentinel", path.c_str()), 0);
            } else if (type == "FIFO") {
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            } else if (type == "device") {
                ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            } else {
                ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
                put(path + "/inside", sentinelText);
            }
            std::string why;
            bool saved = true;
            std::string said;
            {
                const test::CoutCapture capture;
                // The first load of a file that is not regular says so; the save says its own line.
                saved = saver.save(at("player"), why);
                said = capture.text();
            }
            EXPECT_FALSE(saved);
            const std::string told = said + why;
            EXPECT_NE(told.find(hostile.named), std::string::npos) << told;
            EXPECT_NE(told.find("not a regular file"), std::string::npos) << told;
            EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << said;
            EXPECT_EQ(typeOf(path), hostile.type);
            EXPECT_EQ(slurp(at("sentinel")), sentinelText);
            if (hostile.type == S_IFDIR) {
                EXPECT_EQ(slurp(path + "/inside"), sentinelText);
            }
            // Nothing else appeared: no put-aside copy of a link, no temporary left behind.
            std::vector<std::string> left;
            for (const auto& entry : std::filesystem::directory_iterator(at("player"))) {
                left.push_back(entry.path().filename().string());
            }
            EXPECT_EQ(left, std::vector<std::string>{saver.file});
        }
    }
}

// The options file may be a link to a regular file the player owns: written through, with
// at least owner read and write whatever mode the old file had.
TEST_F(PlayerFolder, TheOptionsFileMayLinkToTheOwnersRegularFileAndIsLeftReadable) {
    const std::string dotfiles = at("dotfiles-options");
    put(dotfiles, "zorvel-options 1\n");
    ASSERT_EQ(chmod(dotfiles.c_str(), 0), 0);
    ASSERT_EQ(symlink(dotfiles.c_str(), inPlayer("options").c_str()), 0);
    Options changed;
    changed.musicVolume = 0.25f;
    EXPECT_TRUE(OptionsFile(inPlayer("options"), pelk::testConsole()).save(changed));
    EXPECT_EQ(typeOf(inPlayer("options")), static_cast<mode_t>(S_IFLNK));
    struct stat info {};
    ASSERT_EQ(stat(dotfiles.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0600, 0600u);
    EXPECT_EQ(slurp(dotfiles), OptionsFile::text(changed));
    // A link to a FIFO stays refused.
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink(at("fifo").c_str(), inPlayer("fifo-options").c_str()), 0);
    std::string said;
    {
        const test::CoutCapture capture;
        EXPECT_FALSE(OptionsFile(inPlayer("fifo-options"), pelk::testConsole()).save(changed));
        said = capture.text();
    }
    EXPECT_NE(said.find("(a FIFO), not a regular file"), std::string::npos) << said;
    EXPECT_EQ(typeOf(at("fifo")), static_cast<mode_t>(S_IFIFO));
}

// Each file that is not ours is put aside under its own name: a second one, later, never
// replaces the first.
TEST_F(PlayerFolder, TwoFilesPutAsideInTurnAreBothKept) {
    const struct {
        const char* file;
        std::function<void(const std::string& player)> loadAndSave;
    } cases[] = {
        {"records",
         [](const std::string& player) {
             CourseRecords records(player + "/records", pelk::testConsole());
             records.load();
             records.offer("1.track", 20000.0, Medal::Gold);
         }},
        {"player.list",
         [](const std::string& player) {
             PlayerCourses courses(player, pelk::testConsole());
             courses.load();
             std::string why;
             EXPECT_TRUE(courses.add("besttime 9000\n", 9000, why)) << why;
         }},
        {"options",
         [](const std::string& player) {
             OptionsFile file(player + "/options", pelk::testConsole());
             file.load();
             Options changed;
             changed.musicVolume = 0.5f;
             file.save(changed);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = inPlayer(c.file);
        for (const char* text : {"first foreign\n", "second foreign\n"}) {
            put(path, text);
            const test::CoutCapture capture;
            c.loadAndSave(at("player"));
            EXPECT_NE(capture.text().find("kept as " + path + ".unreadable"), std::string::npos) << capture.text();
        }
        EXPECT_EQ(slurp(path + ".unreadable"), "first foreign\n");
        EXPECT_EQ(slurp(path + ".unreadable-2"), "second foreign\n");
        EXPECT_NE(slurp(path), "second foreign\n");
    }
}

// A file the player may not read is theirs to mend: said, neither moved aside nor saved
// over. Run as another user in a child, since root reads every file.
TEST_F(PlayerFolder, AFileUnreadableByPermissionIsSaidAndNeitherMovedNorSavedOver) {
    ASSERT_EQ(geteuid(), 0u) << "switching to another user needs root (CI runs as root)";
    const struct {
        const char* file;
        std::function<void(const std::string& path)> saveAfterLoad;
    } cases[] = {
        {"records",
         [](const std::string& path) {
             CourseRecords records(path, pelk::testConsole());
             records.load();
             records.offer("1.track", 20000.0, Medal::Gold);
         }},
        {"player.list",
         [](const std::string& path) {
             PlayerCourses courses(path.substr(0, path.rfind('/')), pelk::testConsole());
             courses.load();
             std::string why;
             if (!courses.add("besttime 9000\n", 9000, why)) std::cout << why << "\n";
         }},
        {"options",
         [](const std::string& path) {
             OptionsFile file(path, pelk::testConsole());
             file.load();
             Options changed;
             changed.musicVolume = 0.5f;
             file.save(changed);
         }},
        {"1.track",
         [](const std::string& path) {
             TrackFileData data;
             TrackReadProblem problem;
             TrackSaveGuard guard(pelk::testConsole());
             guard.loaded(path, readTrackFile(path, data, problem), problem.missing, problem.why);
             // Even the player's own Left Ctrl + S leaves it where it is.
             if (guard.maySave(path, true, 0)) writeFileAtomically(path, "ring\n");
         }},
    };
    ASSERT_EQ(chmod(at("player").c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = inPlayer(c.file);
        const std::string text = "the player's " + std::string(c.file) + ", mode 000\n";
        put(path, text);
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        const std::string said = inPlayer("said.txt");
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            std::ofstream out(said);
            std::streambuf* old = std::cout.rdbuf(out.rdbuf());
            c.saveAfterLoad(path);
            std::cout.rdbuf(old);
            out.close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become another user";
        const std::string told = slurp(said);
        EXPECT_NE(told.find("Permission denied"), std::string::npos) << told;
        EXPECT_NE(told.find("not saved over"), std::string::npos) << told;
        EXPECT_EQ(slurp(path), text);
        EXPECT_FALSE(std::filesystem::exists(path + ".unreadable"));
        EXPECT_FALSE(std::filesystem::exists(inPlayer("p1.track"))) << "no course without its list";
        std::filesystem::remove(path);
        std::filesystem::remove(said);
    }
}

}  // namespace
}  // namespace pelk
