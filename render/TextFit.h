#pragma once
// Lines laid out to fit drawText's 800 x 600 units, which the text shader stretches over
// the whole window: a line that fits there fits every window size. Too wide, a line wraps
// at its spaces (the rest indented as it began) and a word wider than the room is cut
// with "..". Too many lines for the room down to the bottom, their size shrinks until
// they fit. No GL: the render draws what this lays out.
#include "render/RaceResultLines.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelk {

class TextFit {
public:
    static constexpr int screenWidth = 800;
    static constexpr int screenHeight = 600;
    static constexpr int margin = 4;     // kept free at every edge
    static constexpr int smallest = 8;   // the least glyph size shrinking goes to

    // line in pieces of at most width characters, broken at spaces.
    static std::vector<std::string> wrap(const std::string& line, std::size_t width);
    // Lines from the top down, their bottoms a quarter of their size apart, from x.
    static std::vector<ResultLine> column(const std::vector<std::string>& lines, int x, int top, int size);
    // Lines from the top down, from x or further left so that the widest stands centred
    // when it would not fit from x.
    static std::vector<ResultLine> centred(const std::vector<std::string>& lines, int x, int top, int size);
    // One line at (x, y): moved left, then made smaller, until it fits the width.
    static ResultLine single(const std::string& text, int x, int y, int size);
    // Whether the line lies wholly inside the screen's margins.
    static bool fits(const ResultLine& line);
    // How many characters of size fit from x to the right margin.
    static std::size_t room(int x, int size);
};

}  // namespace pelk
