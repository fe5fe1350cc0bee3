/*
 * Chooses which text lines a finished race gets, at fixed places, then measures the rectangle
 * behind them. The rectangle is worked out from the chosen lines alone, so it shrinks or grows
 * with whatever was left out.
 */
#include "render/RaceResultLines.h"

#include "game/race/BestTimes.h"
#include "game/race/RaceRules.h"
#include "ghost/GhostSplit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pelk {

std::vector<ResultLine> RaceResultLines::lines(const RaceResult& result) {
    std::vector<ResultLine> out;
    if (!result.medalLine.empty()) out.push_back({result.medalLine, 40, 140, 20});
    if (!result.courseHint.empty()) out.push_back({result.courseHint, 40, 166, 16});
    if (!result.hasResult) return out;
    const double time = result.time;
    const double best = result.bestBefore;
    out.push_back({"Time " + RaceRules::formatTime(time), 280, 110, 24});
    const bool hadBest = best < noBestTime;
    // The difference is time minus best, so a faster run gives a negative one; the cast drops the
    // fraction, 1234.9 becoming 1234.
    if (hadBest) {
        out.push_back({"Best " + RaceRules::formatTime(best) + " " +
                           ghost::GhostSplit::format(static_cast<std::int64_t>(time - best)),
                       280, 80, 20});
    }
    // The ghost keeps whole milliseconds of the time that became the best.
    const bool ghostIsBest = hadBest && std::fabs(result.ghostTime - best) < 1.0;
    // With no earlier best ghostIsBest is false, so a lost race still gets its ghost line.
    if (result.lost && result.hasGhost && !ghostIsBest) {
        out.push_back({"Ghost " + ghost::GhostSplit::format(static_cast<std::int64_t>(time - result.ghostTime)),
                       280, 55, 20});
    }
    return out;
}

ResultBand RaceResultLines::band(const std::vector<ResultLine>& lines) {
    if (lines.empty()) return {};
    // Starting from the first line, not from zero, keeps the origin from stretching the band.
    int left = lines.front().x;
    int bottom = lines.front().y;
    int right = left;
    int top = bottom;
    for (const ResultLine& line : lines) {
        // drawText steps one glyph size a character.
        const int width = static_cast<int>(line.text.size()) * line.size;
        left = std::min(left, line.x);
        bottom = std::min(bottom, line.y);
        right = std::max(right, line.x + width);
        top = std::max(top, line.y + line.size);
    }
    // Ten characters of size 20 at (40, 140) give x 32, y 132, width 216, height 36.
    return {left - padding, bottom - padding, right - left + 2 * padding, top - bottom + 2 * padding};
}

}  // namespace pelk
