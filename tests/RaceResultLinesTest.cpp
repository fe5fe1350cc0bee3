// The win and lose screens' lines and the band behind them.
#include "render/RaceResultLines.h"
#include "game/race/BestTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using pelk::RaceResult;
using pelk::RaceResultLines;
using pelk::ResultBand;
using pelk::ResultLine;

namespace {

// Keeps the text of each line in order, so one vector comparison checks the wording, number and
// order of the lines together; position and size are left to the band test.
std::vector<std::string> texts(const std::vector<ResultLine>& lines) {
    std::vector<std::string> out;
    for (const ResultLine& line : lines) out.push_back(line.text);
    return out;
}

// Times are in milliseconds and print as minutes, seconds and hundredths: 61720.0 reads 01:01:72.
// The best passed in is the one that stood before this race, and pelk::noBestTime stands for none.
// The medal and ghost fields keep their defaults.
RaceResult ended(double time, double bestBefore, bool lost) {
    RaceResult result;
    result.hasResult = true;
    result.time = time;
    result.bestBefore = bestBefore;
    result.lost = lost;
    return result;
}

// Takes its argument by value and returns it, so it can wrap ended() inside the case table.
RaceResult withGhost(RaceResult result, double ghostTime) {
    result.hasGhost = true;
    result.ghostTime = ghostTime;
    return result;
}

}  // namespace

TEST(RaceResultLines, ShowsTheTimeTheBestItMetAndOnlyADifferentGhost) {
    struct Case {
        const char* what;
        RaceResult result;
        std::vector<std::string> expected;
    };
    RaceResult medal;
    medal.medalLine = "Gold 00:40:00";
    RaceResult medalAndTime = ended(61720.0, 60000.0, true);
    medalAndTime.medalLine = "Gold 00:40:00";
    // Splits are taken from the race time and cut, not rounded, to hundredths: 61720.0 - 60000.4
    // is 1719.6 ms, shown as +00:01:71. The slower ghost's split is 61720 - 61000 = 720 ms. In
    // these cases the ghost line is left out when the ghost matches the old best, give or take a
    // fraction of a millisecond, or the new best just driven.
    const Case cases[] = {
        {"no race ended: the medal line alone", medal, {"Gold 00:40:00"}},
        {"a new best beside the one it beat", withGhost(ended(58280.0, 60000.0, false), 58280.0),
         {"Time 00:58:28", "Best 01:00:00 -00:01:72"}},
        {"the first finish has no best to show", ended(58280.0, pelk::noBestTime, false), {"Time 00:58:28"}},
        {"lost to the ghost's own best: its split is not repeated", withGhost(ended(61720.0, 60000.0, true), 60000.0),
         {"Time 01:01:72", "Best 01:00:00 +00:01:72"}},
        {"the ghost kept whole ms of a fractional best", withGhost(ended(61720.0, 60000.4, true), 60000.0),
         {"Time 01:01:72", "Best 01:00:00 +00:01:71"}},
        {"a ghost slower than the best still shows", withGhost(ended(61720.0, 60000.0, true), 61000.0),
         {"Time 01:01:72", "Best 01:00:00 +00:01:72", "Ghost +00:00:72"}},
        {"a ghost with no best to compare shows", withGhost(ended(61720.0, pelk::noBestTime, true), 61000.0),
         {"Time 01:01:72", "Ghost +00:00:72"}},
        {"medal, time and best", medalAndTime, {"Gold 00:40:00", "Time 01:01:72", "Best 01:00:00 +00:01:72"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts(RaceResultLines::lines(c.result)), c.expected) << c.what;
    }
}

TEST(RaceResultLines, BandHoldsEveryGlyphOfEveryLine) {
    // A ghost 1000 ms slower than the best keeps its own line, so with the medal all four lines
    // are present.
    RaceResult result = withGhost(ended(61720.0, 60000.0, true), 61000.0);
    result.medalLine = "Silver: next Gold 00:40:00";
    const std::vector<ResultLine> lines = RaceResultLines::lines(result);
    ASSERT_EQ(lines.size(), 4u);
    const ResultBand band = RaceResultLines::band(lines);
    const int pad = RaceResultLines::padding;
    // Each starts at the opposite edge of the screen, so the first line replaces it.
    int left = 800, right = 0, bottom = 600, top = 0;
    for (const ResultLine& line : lines) {
        // Glyphs fill square cells of the line's size, so the 13 characters of "Time 01:01:72"
        // span 13 times that size.
        const int lineRight = line.x + static_cast<int>(line.text.size()) * line.size;
        EXPECT_GE(line.x - pad, band.x) << line.text;
        EXPECT_GE(line.y - pad, band.y) << line.text;
        EXPECT_LE(lineRight + pad, band.x + band.width) << line.text;
        EXPECT_LE(line.y + line.size + pad, band.y + band.height) << line.text;
        left = std::min(left, line.x);
        right = std::max(right, lineRight);
        bottom = std::min(bottom, line.y);
        top = std::max(top, line.y + line.size);
    }
    // No bigger than the padding asks: the band darkens no more of the picture than needed.
    EXPECT_EQ(band.x, left - pad);
    EXPECT_EQ(band.y, bottom - pad);
    EXPECT_EQ(band.width, right - left + 2 * pad);
    EXPECT_EQ(band.height, top - bottom + 2 * pad);
    // Inside the 800 x 600 screen.
    EXPECT_GE(band.x, 0);
    EXPECT_GE(band.y, 0);
    EXPECT_LE(band.x + band.width, 800);

    // No lines must mean no band at all: padding added to an empty extent would still leave a box
    // 2 * pad wide and high.
    const ResultBand none = RaceResultLines::band({});
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}
