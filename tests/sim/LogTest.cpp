// The console sink and the test's sink put out the same bytes for the same calls: a whole
// line gets its line end, a piece said with write() none (the messages that run on into
// the next keep their bytes), and lines from several threads and sinks come out whole.
#include "platform/CollectingLog.h"
#include "platform/ConsoleLog.h"
#include "tests/support/CoutCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pelk::platform {
namespace {

struct Said {
    bool whole;  // say(), else write()
    std::string text;
};

void tell(Log& log, const std::vector<Said>& calls) {
    for (const Said& call : calls) {
        if (call.whole) {
            log.say(call.text);
        } else {
            log.write(call.text);
        }
    }
}

TEST(Log, BothSinksPutOutTheSameBytesAndKeepEachCall) {
    const struct {
        const char* name;
        std::vector<Said> calls;
        std::string bytes;
    } cases[] = {
        {"nothing", {}, ""},
        {"one line", {{true, "Generated course, seed 7"}}, "Generated course, seed 7\n"},
        {"an empty line", {{true, ""}}, "\n"},
        {"a line holding line ends of its own",
         {{true, "Failed to compile shader"}, {true, "0:3(1): error\n"}},
         "Failed to compile shader\n0:3(1): error\n\n"},
        {"pieces that run on into the next",
         {{false, "Impossible to open the file !\nA.obj"},
          {false, "Impossible to open the file !\nB.stl"},
          {true, "31000"}},
         "Impossible to open the file !\nA.objImpossible to open the file !\nB.stl31000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollectingLog collected;
        tell(collected, c.calls);
        EXPECT_EQ(collected.text(), c.bytes);
        ASSERT_EQ(collected.lines().size(), c.calls.size());
        for (std::size_t i = 0; i < c.calls.size(); ++i) EXPECT_EQ(collected.lines()[i], c.calls[i].text) << i;

        test::CoutCapture out;
        ConsoleLog console;
        tell(console, c.calls);
        EXPECT_EQ(out.text(), c.bytes);
    }
}

// The error stream's sink keeps standard output clean, as the sound's one line needs.
TEST(Log, TheErrorStreamsSinkWritesThereOnly) {
    test::CoutCapture out;
    testing::internal::CaptureStderr();
    ConsoleLog errors(ConsoleLog::Stream::Errors);
    errors.say("No audio device: the game runs without sound.");
    errors.write("no line end");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No audio device: the game runs without sound.\nno line end");
    EXPECT_EQ(out.text(), "");
}

// Two sinks on one console, as the frame loop's and the game's: each line whole, none lost.
TEST(Log, LinesFromSeveralThreadsAndSinksComeOutWhole) {
    constexpr int threads = 4;
    constexpr int linesEach = 300;
    ConsoleLog loop;
    ConsoleLog game;
    test::CoutCapture out;
    {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t, &loop, &game] {
                Log& sink = t % 2 == 0 ? static_cast<Log&>(loop) : static_cast<Log&>(game);
                for (int i = 0; i < linesEach; ++i)
                    sink.say("worker " + std::to_string(t) + " line " + std::to_string(i));
            });
        }
        for (std::thread& worker : workers) worker.join();
    }
    std::istringstream text(out.text());
    std::set<std::string> seen;
    std::string line;
    while (std::getline(text, line)) {
        EXPECT_EQ(line.rfind("worker ", 0), 0u) << "a broken line: " << line;
        EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(threads * linesEach));
}

}  // namespace
}  // namespace pelk::platform
