// The track file survives the game being killed at any moment while it saves: the real
// game saves in every frame on the win screen and while the editor's Left Ctrl + S is
// held, and is SIGKILLed at random moments; after every kill the file must load to
// exactly what the game had. ZORVEL_KILLS sets the kills per case (scripts/kill-saves.sh
// runs hundreds), ZORVEL_KILL_SEED repeats a run.
#include "platform/FolderLock.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "track/TrackFile.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pelk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Saver { WinScreen, Editor };

struct KillCase {
    const char* name;
    Saver saver;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

int killsPerCase() {
    const char* text = std::getenv("ZORVEL_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 3;
}

unsigned killSeed() {
    const char* text = std::getenv("ZORVEL_KILL_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : std::random_device{}();
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

// Changes with every save, whether the file is replaced or rewritten in place.
struct FileStamp {
    ino_t inode = 0;
    long long modified = 0;  // nanoseconds
    bool operator!=(const FileStamp& other) const { return inode != other.inode || modified != other.modified; }
};

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {info.st_ino, static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// Reports when the game starts writing in the track's folder, so that a kill can be
// aimed into a save: at random moments most kills land between two saves.
class SaveWatch {
public:
    explicit SaveWatch(const std::string& folder) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd >= 0) inotify_add_watch(fd, folder.c_str(), IN_OPEN | IN_CREATE | IN_MODIFY);
    }
    ~SaveWatch() {
        if (fd >= 0) close(fd);
    }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    // Forgets what happened so far, then waits for the next write to begin.
    bool nextSaveBegins(double seconds) {
        drain();
        pollfd waitFor = {fd, POLLIN, 0};
        return fd >= 0 && poll(&waitFor, 1, static_cast<int>(seconds * 1000)) > 0;
    }

private:
    void drain() {
        alignas(inotify_event) char buffer[4096];
        while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
        }
    }
    int fd;
};

// What saveTrack writes for these contents, read back: the game's own rounding.
TrackFileData savedForm(const TrackFileData& data, double bestTime, float firstPieceDrop) {
    std::vector<TrackElement> pieces;
    std::vector<glm::mat4> rings;
    for (const TrackRecord& record : data.records) {
        if (record.keyword == "ring") {
            rings.push_back(record.matrix);
        } else {
            pieces.push_back({record.keyword, record.matrix});
        }
    }
    if (!pieces.empty()) pieces.front().matrix[3].y -= firstPieceDrop;
    TrackFileData saved;
    parseTrack(formatTrack(pieces, rings, bestTime), saved);
    return saved;
}

std::string differences(const TrackFileData& got, const TrackFileData& want) {
    std::ostringstream why;
    if (got.records.size() != want.records.size())
        why << got.records.size() << " records instead of " << want.records.size() << "; ";
    for (std::size_t i = 0; i < got.records.size() && i < want.records.size(); ++i) {
        if (got.records[i].keyword != want.records[i].keyword)
            why << "record " << i << " is " << got.records[i].keyword << "; ";
        else if (got.records[i].matrix != want.records[i].matrix)
            why << "record " << i << " (" << got.records[i].keyword << ") has another matrix; ";
    }
    if (got.bestTime != want.bestTime) why << "best time " << got.bestTime << " instead of " << want.bestTime;
    return why.str();
}

class KillSafeSave : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.ok()) << display.error();
        dir = test::makeStagedCopy();
        ASSERT_FALSE(dir.empty());
        track = dir + "/PELK_Zorvel/Tracks/1.track";
        original = readFile(track);
        TrackFileData shipped;
        ASSERT_TRUE(readTrackFile(track, shipped));
        ASSERT_FALSE(shipped.records.empty());
        // The game keeps 0 as 10000000, and saves that.
        const double bestTime = shipped.bestTime == 0.0 ? 10000000.0 : shipped.bestTime;
        valid.push_back(savedForm(shipped, bestTime, 0.0f));
        // The editor bobs the selected piece (piece 0) 0.03 down and back up on
        // alternate updates and saves before it moves it: either pose may be stored.
        if (GetParam().saver == Saver::Editor) valid.push_back(savedForm(shipped, bestTime, 0.03f));
    }
    void TearDown() override {
        if (!dir.empty()) test::removeTree(dir);
    }

    // Holds the keys that make the game save in every frame; false if no save follows.
    bool startSaving(const FileStamp& before) {
        const auto saved = [&](double seconds) {
            const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
            while (Clock::now() < deadline) {
                if (stampOf(track) != before) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        };
        if (GetParam().saver == Saver::WinScreen) {
            // B is a one-shot key, so holding it only repeats the jump to the win screen.
            display.keysDown({"b"});
            const bool ok = saved(30.0);
            display.keysUp({"b"});
            return ok;
        }
        // E toggles the editor, at most once per 100 ms: a shorter press can never turn
        // it on and off again (which would start a slow race); a press no frame saw is
        // repeated.
        display.keysDown({"Control_L", "s"});
        for (int attempt = 0; attempt < 15; ++attempt) {
            display.holdKeys({"e"}, 0.09);
            if (saved(1.5)) return true;
        }
        return false;
    }

    test::PrivateDisplay display;
    std::string dir;
    std::string track;
    std::string original;
    std::vector<TrackFileData> valid;
};

TEST_P(KillSafeSave, TrackFileLoadsToTheSavedCourseAfterEveryKill) {
    const KillCase& c = GetParam();
    const int kills = killsPerCase();
    const unsigned seed = killSeed();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> killDelay(0.0, 1.2);
    // A save takes a few milliseconds, mostly waiting for the disk.
    std::uniform_int_distribution<int> intoSave(0, 3000);  // microseconds
    SCOPED_TRACE("ZORVEL_KILL_SEED=" + std::to_string(seed));

    int badFiles = 0;
    int midSave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The editor's file holds the bobbed piece wherever the kill caught it; the win
        // screen's is the game's own fixed point and is loaded by the next run as it is.
        if (c.saver == Saver::Editor) writeFile(track, original);
        const FileStamp before = stampOf(track);

        SaveWatch watch(fs::path(track).parent_path().string());
        test::BackgroundProcess game(display.command({test::zorvelBinary()}), dir, dir + "/output.txt");
        ASSERT_TRUE(game.started());
        const unsigned long window = display.findGameWindow(game.id(), 30.0);
        ASSERT_NE(window, 0ul) << "kill " << kill << ": no window; output:\n" << game.output();
        ASSERT_TRUE(display.focus(window));
        const bool saving = startSaving(before);
        if (saving) std::this_thread::sleep_for(std::chrono::duration<double>(killDelay(random)));
        // Every other kill is aimed a little way into a save.
        if (saving && kill % 2 == 1 && watch.nextSaveBegins(5.0)) {
            const auto at = Clock::now() + std::chrono::microseconds(intoSave(random));
            while (Clock::now() < at) {
            }
        }
        const bool stillRunning = game.running();
        game.killAndWait(SIGKILL);
        if (c.saver == Saver::Editor) display.keysUp({"Control_L", "s"});
        ASSERT_TRUE(saving) << "kill " << kill << ": the game never saved; output:\n" << game.output();
        ASSERT_TRUE(stillRunning) << "kill " << kill << ": the game ended by itself with " << game.exitCode()
                                  << "; output:\n"
                                  << game.output();

        // A kill between creating the temporary file and renaming it leaves that file
        // behind; the track itself must be whole.
        for (const auto& entry : fs::directory_iterator(fs::path(track).parent_path())) {
            if (entry.path().filename() == "1.track" || entry.path().filename() == platform::FolderLock::fileName) continue;
            ++midSave;
            fs::remove(entry.path());
        }
        TrackFileData loaded;
        bool matches = false;
        std::string why = "the file cannot be opened";
        if (readTrackFile(track, loaded)) {
            for (const TrackFileData& state : valid) {
                why = differences(loaded, state);
                if (why.empty()) {
                    matches = true;
                    break;
                }
            }
        }
        if (!matches) {
            ++badFiles;
            ADD_FAILURE() << "kill " << kill << ": " << why << "\n--- file:\n" << readFile(track);
            writeFile(track, original);
        }
    }
    std::cout << "[kill-safe] " << c.name << ": " << kills << " kills, " << badFiles << " bad files, " << midSave
              << " left a temporary file (seed " << seed << ")" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, KillSafeSave,
                         ::testing::Values(KillCase{"WinScreen", Saver::WinScreen}, KillCase{"Editor", Saver::Editor}),
                         [](const ::testing::TestParamInfo<KillCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace pelk
