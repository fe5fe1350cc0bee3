// The player's files are never lost: saves refuse what is not a regular file, reads
// never block on a FIFO nor take without bound, an unreadable track is never saved
// over, a failing save says so once and is retried only now and then, and the
// leftovers of killed saves go at the next start.
#include "game/Controls.h"
#include "game/race/MarbleStandIn.h"
#include "game/race/RaceRules.h"
#include "physics/PhysicsWorld.h"
#include "platform/RegularFile.h"
#include "scene/SceneObject.h"
#include "track/DrawnCourse.h"
#include "track/TrackFile.h"

#include "tests/support/TempFolderTest.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pelk {
namespace {

class TempFolder : public test::TempFolderTest {
protected:
    static void write(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static mode_t typeOf(const std::string& file) {
        struct stat info {};
        return lstat(file.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
    }
};

// Runs body in a child that is killed after two seconds: true when it returned in time.
bool endsInTime(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(2);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using SafeSave = TempFolder;

// A save onto a device node, FIFO, socket stand-in or folder, directly or through a link,
// must leave it what it is and say why.
TEST_F(SafeSave, RefusesAnythingButARegularFileAndSaysWhy) {
    ASSERT_EQ(geteuid(), 0u) << "making device nodes needs root (CI runs as root)";
    ASSERT_EQ(mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod(at("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(at("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("null", at("1.track").c_str()), 0);
    ASSERT_EQ(symlink("fifo", at("1.ghost").c_str()), 0);
    const struct {
        const char* name;
        const char* kind;  // what the reason names
        mode_t target;     // the type the save must leave
        const char* targetName;
    } cases[] = {
        {"null", "a character device", S_IFCHR, "null"},
        {"full", "a character device", S_IFCHR, "full"},
        {"fifo", "a FIFO", S_IFIFO, "fifo"},
        {"folder", "a folder", S_IFDIR, "folder"},
        {"1.track", "a link to null (a character device)", S_IFLNK, "1.track"},
        {"1.ghost", "a link to fifo (a FIFO)", S_IFLNK, "1.ghost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(writeFileAtomically(at(c.name), "ring\n", why));
        EXPECT_NE(why.find(c.kind), std::string::npos) << why;
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        EXPECT_EQ(typeOf(at(c.targetName)), c.target);
    }
    EXPECT_EQ(typeOf(at("null")), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(typeOf(at("fifo")), static_cast<mode_t>(S_IFIFO));
    // Nor is a link to a regular file saved through.
    write(at("real.track"), "old");
    ASSERT_EQ(symlink("real.track", at("link.track").c_str()), 0);
    EXPECT_FALSE(writeFileAtomically(at("link.track"), "new"));
    EXPECT_EQ(slurp(at("real.track")), "old");
    EXPECT_EQ(typeOf(at("link.track")), static_cast<mode_t>(S_IFLNK));
}

// Neither a FIFO nor a never-ending device blocks or fills memory: refused in one line.
TEST_F(SafeSave, TrackReaderRefusesFifosDevicesAndOversizedCoursesWithoutHanging) {
    ASSERT_EQ(mkfifo(at("fifo.track").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", at("zero.track").c_str()), 0);
    std::string tooMany;
    for (std::size_t i = 0; i <= maxTrackRecords; ++i) tooMany += "ring\n";
    write(at("many.track"), tooMany);
    write(at("huge.track"), std::string(maxTrackFileBytes + 1, ' '));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"fifo.track", "a FIFO, not a regular file"},
        {"zero.track", "a character device, not a regular file"},
        {"many.track", "more than 10000 pieces and rings"},
        {"huge.track", "larger than"},
        {"missing.track", "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = at(c.name);
        const std::string expected = c.why;
        const bool missing = std::string(c.name) == "missing.track";
        EXPECT_TRUE(endsInTime([&] {
            TrackFileData data;
            TrackReadProblem problem;
            const bool read = readTrackFile(path, data, problem);
            if (read || !data.records.empty() || problem.missing != missing ||
                problem.why.find(expected) == std::string::npos) {
                std::cerr << "read " << read << ", records " << data.records.size() << ", why " << problem.why << "\n";
                _exit(1);
            }
        }));
    }
    // Exactly the limit still loads.
    TrackFileData data;
    write(at("full.track"), tooMany.substr(5));
    EXPECT_TRUE(readTrackFile(at("full.track"), data));
    EXPECT_EQ(data.records.size(), maxTrackRecords);
}

// Leftovers of killed saves go at start: only our own names, only files from before the process.
TEST_F(SafeSave, StaleTemporariesOfOurOwnNamingGoAtStart) {
    const std::time_t before = platform::processStartTime();
    const struct {
        const char* name;
        bool old;
        bool removed;
    } cases[] = {
        {".1.track.a1B2c3", true, true},    {".1.ghost.Zz9yX8", true, true},  {".1.track.a1B2c3x", true, false},
        {".1.track.a1B2", true, false},     {".2.track.a1B2c3", true, false}, {"1.track.a1B2c3", true, false},
        {".1.track.q-w_e.", true, false},   {".1.ghost.fresh1", false, false},
    };
    for (const auto& c : cases) {
        write(at(c.name), "x");
        if (c.old) {
            const timeval times[2] = {{before - 60, 0}, {before - 60, 0}};
            ASSERT_EQ(utimes(at(c.name).c_str(), times), 0);
        }
    }
    // A folder or link of such a name is never ours to remove.
    ASSERT_EQ(mkdir(at(".1.track.Folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/etc/hostname", at(".1.track.Linked").c_str()), 0);
    EXPECT_EQ(platform::removeStaleTemporaries(folder, {"1.track", "1.ghost"}, before), 2);
    for (const auto& c : cases) EXPECT_EQ(typeOf(at(c.name)) == 0, c.removed) << c.name;
    EXPECT_EQ(typeOf(at(".1.track.Folder")), static_cast<mode_t>(S_IFDIR));
    EXPECT_EQ(typeOf(at(".1.track.Linked")), static_cast<mode_t>(S_IFLNK));
}

// Scripted keys for the controller: exactly these actions are held.
class HeldActions : public ActionSource {
public:
    void poll(ActionState& state) override {
        state = ActionState{};
        for (Action action : held) state.set(action);
    }
    std::vector<Action> held;
};

// A controller on a track file of the test's, without GL, on the frame times the test gives.
class ControllerOnFile : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        physics.createGroundBody();
        physics.createMarbleBody();
        referee.course = &drawn;
    }
    void TearDown() override {
        controls.reset();
        TempFolder::TearDown();
    }
    // Builds the controller, returning what it printed.
    std::string start(const std::string& trackPath) {
        return printed([&] {
            controls = std::make_unique<Controls>(
                ControlsWorld{&drawn, nullptr, &physics, &referee, trackPath, nullptr, nullptr, nullptr, {}}, pelk::testConsole());
            controls->setActionSource(&keys);
        });
    }
    std::string printed(const std::function<void()>& body) {
        std::ostringstream captured;
        std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
        body();
        std::cout.rdbuf(old);
        return captured.str();
    }
    // One update after ms of simulated time; what it did is followed as the step does.
    std::string step(std::uint32_t ms) {
        return printed([&] {
            controls->update(ms / 1000.0);
            GameEvents happened;
            controls->takeEvents(happened);
            controls->follow(happened);
        });
    }
    // B: the win screen, saved as a win is.
    std::string showWinScreen() {
        keys.held = {Action::ShowWinScreen};
        std::string said = step(40);
        keys.held.clear();
        return said;
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    DrawnCourse drawn;
    PhysicsWorld physics;
    MarbleStandIn marble;
    RaceRules referee{&marble, &drawn};
    HeldActions keys;
    std::unique_ptr<Controls> controls;
};

std::string ringCourse(std::size_t rings, double best) {
    std::string text;
    for (std::size_t i = 0; i < rings; ++i) text += "ring 1 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string(i) + " 0 0 1\n";
    return text + "besttime " + std::to_string(best) + "\n";
}

// A track that is there but was not read is kept through a win (B), and an explicit
// Left Ctrl + S keeps it beside the edit and says where each went.
TEST_F(ControllerOnFile, AnUnreadableTrackIsNeverSavedOverUnlessThePlayerSavesAnEdit) {
    const std::string path = at("1.track");
    const std::string original = ringCourse(maxTrackRecords + 1, 12345);
    write(path, original);
    const std::string loading = start(path);
    EXPECT_NE(loading.find("Impossible to open the file !"), std::string::npos) << loading;
    EXPECT_NE(loading.find("could not be read (more than 10000 pieces and rings)"), std::string::npos) << loading;
    EXPECT_TRUE(drawn.rings.empty());

    std::string won = showWinScreen();
    for (int i = 0; i < 10; ++i) won += step(40);
    EXPECT_EQ(slurp(path), original) << "a win saved over the unreadable course";
    EXPECT_EQ(count(won, "Track not saved: " + path + " could not be read at start"), 1) << won;

    referee.state = GameState::Playing;
    controls->editor().editMode = true;
    keys.held = {Action::SaveTrack};
    const std::string saved = step(40);
    keys.held.clear();
    EXPECT_EQ(slurp(path + ".unreadable"), original);
    TrackFileData data;
    EXPECT_TRUE(readTrackFile(path, data)) << "the edit is saved where the game reads it";
    EXPECT_NE(saved.find("Your edit is saved in " + path + "; the file that could not be read is kept as " + path +
                         ".unreadable"),
              std::string::npos)
        << saved;
}

// A failing save says once why and is tried again only every few seconds.
TEST_F(ControllerOnFile, AFailedSaveSaysWhyOnceAndIsRetriedOnlyNowAndThen) {
    const std::string path = at("gone/1.track");
    ASSERT_EQ(mkdir(at("gone").c_str(), 0700), 0);
    write(path, ringCourse(2, 9000));
    start(path);
    ASSERT_EQ(drawn.rings.size(), 2u);
    const std::string removeFolder = "rm -rf '" + at("gone") + "'";
    ASSERT_EQ(std::system(removeFolder.c_str()), 0);  // as a full or vanished disk would

    std::string said = showWinScreen();
    for (int i = 0; i < 30; ++i) said += step(33);
    EXPECT_EQ(count(said, "The track and best time could not be saved to " + path + ": "), 1) << said;
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;

    // Back again: the next attempt waits for the retry time, not the next frame.
    ASSERT_EQ(mkdir(at("gone").c_str(), 0700), 0);
    step(33);
    EXPECT_EQ(typeOf(path), 0u) << "retried on the next frame";
    step(TrackSaveGuard::retryMilliseconds);
    EXPECT_EQ(typeOf(path), static_cast<mode_t>(S_IFREG));
}

// The controller clears its own stale temporaries beside the track when it starts.
TEST_F(ControllerOnFile, StartingRemovesLeftoversOfAKilledSave) {
    const std::string leftover = at(".1.track.kIlLed");
    write(leftover, "half a course");
    const std::time_t old = platform::processStartTime() - 3600;
    const timeval times[2] = {{old, 0}, {old, 0}};
    ASSERT_EQ(utimes(leftover.c_str(), times), 0);
    write(at("1.track"), ringCourse(1, 5000));
    start(at("1.track"));
    EXPECT_EQ(typeOf(leftover), 0u);
    EXPECT_EQ(drawn.rings.size(), 1u);
}

}  // namespace
}  // namespace pelk
