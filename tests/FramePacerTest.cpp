// The frame-rate cap's waits: frames no faster than the cap, a slow frame never made up
// for by a burst, and nothing at all for vsync or no cap.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelk {
namespace {

struct PaceCase {
    const char* name;
    Options::FrameRate rate;
    std::vector<double> shownAt;  // seconds, as each frame was shown (after the wait before it)
    std::vector<double> waits;    // the waits asked after each
};

TEST(FramePacer, WaitsUpToTheCapAndNeverCatchesUp) {
    const double f60 = 1.0 / 60.0, f30 = 1.0 / 30.0;
    const PaceCase cases[] = {
        {"vsync waits in the swap", Options::FrameRate::VSync, {0.0, 0.001, 0.002}, {0.0, 0.0, 0.0}},
        {"no cap", Options::FrameRate::Unlimited, {0.0, 0.001}, {0.0, 0.0}},
        {"fast frames at 60", Options::FrameRate::Cap60, {10.0, 10.005, 10.0 + f60 + 0.005}, {0.0, f60 - 0.005, f60 - 0.005}},
        {"fast frames at 30", Options::FrameRate::Cap30, {0.0, 0.010}, {0.0, f30 - 0.010}},
        // A frame of 0.1 s: the next waits nothing and the one after a whole frame from it.
        {"a slow frame at 60", Options::FrameRate::Cap60, {0.0, f60, f60 + 0.1, f60 + 0.101}, {0.0, 0.0, 0.0, f60 - 0.001}},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        pacer.choose(c.rate);
        ASSERT_EQ(c.shownAt.size(), c.waits.size());
        for (size_t i = 0; i < c.shownAt.size(); ++i) EXPECT_NEAR(pacer.delayAfterFrame(c.shownAt[i]), c.waits[i], 1e-9) << i;
    }
}

TEST(FramePacer, AnotherCapStartsAfresh) {
    FramePacer pacer;
    pacer.choose(Options::FrameRate::Cap30);
    EXPECT_EQ(pacer.delayAfterFrame(0.0), 0.0);
    pacer.choose(Options::FrameRate::Cap60);
    EXPECT_EQ(pacer.delayAfterFrame(0.001), 0.0) << "not the 30 cap's frame still due";
    EXPECT_NEAR(pacer.delayAfterFrame(0.002), 1.0 / 60.0 - 0.001, 1e-9);
    pacer.choose(Options::FrameRate::Unlimited);
    EXPECT_EQ(pacer.delayAfterFrame(0.003), 0.0);
}

}  // namespace
}  // namespace pelk
