// Files written off the frame: what lands on disk is what a write in place would
// have left, in the order asked, and complete once finish() returns.
#include "ghost/Ghost.h"
#include "ghost/GhostFile.h"
#include "platform/CollectingLog.h"
#include "platform/ConsoleLog.h"
#include "track/FileWriteJob.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t kCourse = 0x5eedULL;

class WriteFolder : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvel-writes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // A short won race on ghost: a new best at 1000 ms.
    static bool winRace(pelk::ghost::Ghost& ghost) {
        ghost.startRace(kCourse, 1);
        for (std::uint32_t t = 0; t <= 1000; t += 16) {
            ghost.recordFrame(t, glm::translate(glm::mat4(1.0f), glm::vec3(0.01f * static_cast<float>(t), 2.0f, 0.0f)));
        }
        ghost.ringCollected(0, 500);
        return ghost.finishRace(1000, glm::mat4(1.0f), true);
    }

    std::string folder;
};

TEST_F(WriteFolder, WritesLandInTheOrderAskedAndAreCompleteAfterFinish) {
    const std::string path = folder + "/1.track";
    std::string last;
    {
        pelk::platform::CollectingLog log;
        pelk::FileWriteJob job(log);
        for (int i = 0; i < 20; ++i) {
            last = "version " + std::to_string(i) + "\n" + std::string(static_cast<std::size_t>(i) * 1000, 'x');
            job.write(path, last, "not written: ");
        }
        job.finish();
        EXPECT_EQ(contents(path), last);
        last = "the one the game ends with\n";
        job.write(path, last, "not written: ");
    }  // the job's end finishes it
    EXPECT_EQ(contents(path), last);
    // Only the file itself: no temporary left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// The worker held in its first write: the writes asked meanwhile return at once and are
// queued; a file asked again before its turn is written once, with its latest content,
// where its latest request stands.
TEST(FileWriteQueue, AWriteDoesNotWaitForTheOneBeforeAndTheLatestContentOfAFileWins) {
    std::promise<void> firstBegun, release;
    const std::shared_future<void> gate = release.get_future().share();
    std::vector<std::string> landed;  // the worker's alone until finish()
    pelk::platform::CollectingLog log;
    pelk::FileWriteJob job(log, [&](const std::string& path, const std::string& content, std::string&) {
        if (landed.empty()) {
            firstBegun.set_value();
            gate.wait();
        }
        landed.push_back(path + "=" + content);
        return true;
    });
    job.write("a", "1", "");
    firstBegun.get_future().wait();
    const std::vector<std::pair<std::string, std::string>> meanwhile{{"b", "1"}, {"a", "2"}, {"c", "1"}, {"b", "2"}, {"a", "3"}};
    for (const auto& [path, content] : meanwhile) job.write(path, content, "");
    release.set_value();
    job.finish();
    EXPECT_EQ(landed, (std::vector<std::string>{"a=1", "c=1", "b=2", "a=3"}));
    EXPECT_EQ(job.failures(), 0);
    EXPECT_TRUE(log.lines().empty());
}

// The worker says its failure to the log it was given, never to the console itself.
TEST_F(WriteFolder, AFailedWriteIsSaidOnceInTheCallersWordsToTheLogGiven) {
    pelk::platform::CollectingLog log;
    pelk::FileWriteJob job(log);
    testing::internal::CaptureStdout();
    job.write(folder + "/missing/1.track", "bytes", "Track not saved: ");
    job.finish();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(job.failures(), 1);
    const std::vector<std::string> said = log.lines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("Track not saved: ", 0), 0u) << said[0];
    EXPECT_GT(said[0].size(), std::string("Track not saved: ").size()) << "why is said too";
    EXPECT_EQ(said[0].find('\n'), std::string::npos) << said[0];
}

// The console sink: lines from several threads come out whole, each once, in each
// thread's order, as the game's console shows them.
TEST(ConsoleSink, LinesFromSeveralThreadsComeOutWholeInEachThreadsOrder) {
    pelk::platform::ConsoleLog console;
    constexpr int kThreads = 4, kLines = 200;
    testing::internal::CaptureStdout();
    {
        std::vector<std::future<void>> sayers;
        for (int t = 0; t < kThreads; ++t) {
            sayers.push_back(std::async(std::launch::async, [&console, t] {
                for (int i = 0; i < kLines; ++i) console.say("thread " + std::to_string(t) + " line " + std::to_string(i));
            }));
        }
    }
    std::istringstream printed(testing::internal::GetCapturedStdout());
    std::vector<int> next(kThreads, 0);
    std::string line;
    int count = 0;
    while (std::getline(printed, line)) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_EQ(line, "thread " + std::to_string(t) + " line " + std::to_string(i));
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[static_cast<std::size_t>(t)]++) << line;
        ++count;
    }
    EXPECT_EQ(count, kThreads * kLines);
}

// A ghost handing its writes to a job leaves the very bytes it would have written
// itself, reads them back, says a failure in the same words, and C still removes the
// file even when its write was still going.
TEST_F(WriteFolder, AGhostWithAWriteJobKeepsWhatItWritesAndSays) {
    const std::string inPlace = folder + "/in-place.ghost";
    const std::string handedOn = folder + "/handed-on.ghost";
    pelk::ghost::Ghost itself(pelk::testConsole(), inPlace);
    ASSERT_TRUE(winRace(itself));
    // The game's console sink: a failure reads the same as the ghost's own write says it.
    pelk::platform::ConsoleLog console;
    pelk::FileWriteJob job(console);
    pelk::ghost::Ghost withJob(pelk::testConsole(), handedOn, nullptr, &job);
    ASSERT_TRUE(winRace(withJob));
    EXPECT_TRUE(withJob.hasGhost());
    job.finish();
    EXPECT_EQ(contents(handedOn), contents(inPlace));
    EXPECT_EQ(contents(handedOn), pelk::ghost::encodeGhost(withJob.bestRun()));

    // Loaded right after the win, the file read is the new best, whole.
    std::filesystem::remove(handedOn);
    ASSERT_TRUE(winRace(withJob));
    pelk::ghost::Ghost again(pelk::testConsole(), handedOn, nullptr, &job);
    again.load(kCourse);
    ASSERT_TRUE(again.hasGhost());
    EXPECT_EQ(again.bestRun().finishTime, 1000u);

    // C right after a win: the write in flight does not bring the file back.
    ASSERT_TRUE(winRace(withJob));
    withJob.forget();
    job.finish();
    EXPECT_FALSE(std::filesystem::exists(handedOn));

    // A folder that is not there: the same one line as a write in place.
    const auto failedSay = [&](pelk::FileWriteJob* writes) {
        pelk::ghost::Ghost ghost(pelk::testConsole(), folder + "/missing/1.ghost", nullptr, writes);
        testing::internal::CaptureStdout();
        winRace(ghost);
        if (writes) writes->finish();
        EXPECT_TRUE(ghost.hasGhost());
        return testing::internal::GetCapturedStdout();
    };
    const std::string saidInPlace = failedSay(nullptr);
    EXPECT_EQ(failedSay(&job), saidInPlace);
    EXPECT_EQ(std::count(saidInPlace.begin(), saidInPlace.end(), '\n'), 1) << saidInPlace;
    EXPECT_EQ(job.failures(), 1);
}

}  // namespace
