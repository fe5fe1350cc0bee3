// The frame loop itself, around stand-in stages (tests/probe/MainLoopProbe.cpp): what
// frameTime each frame sees, and the line a frame with a GL error prints.
#include "tests/support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

TEST(MainLoopTest, FrameTimeSpansFrameStartsFromBeforeSetupAndAGlErrorIsReportedAfterItsFrame) {
    const test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const test::ProcessResult result = display.run({ZORVEL_MAINLOOP_PROBE}, "", 30.0);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(0, result.exitCode) << result.output;

    // Each frame's line, and after which frame each error line came.
    std::vector<double> frameTimes;
    std::vector<int> errorsAfterFrame;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        int frame = 0;
        double seconds = 0.0;
        if (std::sscanf(line.c_str(), "frame %d frameTime %lf", &frame, &seconds) == 2) {
            EXPECT_EQ(frame, static_cast<int>(frameTimes.size()) + 1);
            frameTimes.push_back(seconds);
        } else if (line == "GL ERROR DETECTED!!!") {
            errorsAfterFrame.push_back(static_cast<int>(frameTimes.size()));
        }
    }
    ASSERT_EQ(frameTimes.size(), 6u) << result.output;
    // Setup sleeps 0.6 s and every update 0.05 s.
    EXPECT_GE(frameTimes[0], 0.6) << "the first frame must cover the whole setup";
    EXPECT_LT(frameTimes[0], 5.0);
    for (std::size_t i = 1; i < frameTimes.size(); ++i) {
        EXPECT_GE(frameTimes[i], 0.05) << "frame " << i + 1;
        EXPECT_LT(frameTimes[i], 0.6) << "frame " << i + 1 << ": measured from setup again?";
    }
    EXPECT_EQ(errorsAfterFrame, std::vector<int>{3}) << result.output;
    EXPECT_NE(result.output.find("teardown\n"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace pelk
