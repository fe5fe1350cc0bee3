/*
 * Fits text by counting characters, each taken to be one glyph size wide. The column layout asks
 * how many characters fit at a size, wraps every line to that count and starts over one size
 * smaller while the result runs too low. The centred layout only picks a left edge and hands over
 * to the column; the single line shrinks and shifts but never wraps.
 */
#include "render/TextFit.h"

#include <algorithm>

namespace pelk {

std::size_t TextFit::room(int x, int size) {
    if (size <= 0) return 0;
    // From x 4 at size 20 this is 792 / 20 = 39; an x past the right margin gives 0, not a
    // negative count turned huge by the cast.
    return static_cast<std::size_t>(std::max(0, (screenWidth - margin - x) / size));
}

std::vector<std::string> TextFit::wrap(const std::string& line, std::size_t width) {
    // A width of 0 returns the line uncut.
    if (line.size() <= width || width == 0) return {line};
    // The rest keeps the line's indent, as long as that leaves room for words.
    const std::size_t first = line.find_first_not_of(' ');
    // A line of spaces alone skips the loop and comes back as one empty piece, so it still takes a
    // row.
    const std::string lead(first == std::string::npos ? 0 : std::min(first, width / 2), ' ');
    const std::size_t wordRoom = width - lead.size();
    std::vector<std::string> pieces;
    std::string current = lead;
    for (std::size_t at = first; at != std::string::npos && at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        std::string word = line.substr(at, end - at);
        // With room for 10, a word of 14 keeps 8 characters and the two dots.
        if (word.size() > wordRoom) word = word.substr(0, wordRoom >= 2 ? wordRoom - 2 : 0) + "..";
        const bool empty = current.size() == lead.size();
        if (!empty && current.size() + 1 + word.size() > width) {
            pieces.push_back(current);
            current = lead;
        }
        current += (current.size() == lead.size() ? "" : " ") + word;
        at = line.find_first_not_of(' ', end);
    }
    pieces.push_back(current);
    return pieces;
}

std::vector<ResultLine> TextFit::column(const std::vector<std::string>& lines, int x, int top, int size) {
    for (int glyph = std::max(size, smallest);; --glyph) {
        std::vector<ResultLine> placed;
        int y = top;
        for (const std::string& line : lines) {
            for (std::string& piece : wrap(line, room(x, glyph))) {
                placed.push_back({std::move(piece), x, y, glyph});
                y -= glyph + glyph / 4;
            }
        }
        // The last line's bottom is y plus the step just taken.
        const bool inside = placed.empty() || placed.back().y >= margin;
        // At the smallest size the lines are returned even if they run below the margin, which
        // also ends the loop.
        if (inside || glyph <= smallest) return placed;
    }
}

std::vector<ResultLine> TextFit::centred(const std::vector<std::string>& lines, int x, int top, int size) {
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    const int width = static_cast<int>(widest) * size;
    // 30 characters of size 20 are 600 wide: from x 300 they would end at 900, so they start at
    // 100 instead.
    const int left = x + width <= screenWidth - margin ? x : std::max(margin, (screenWidth - width) / 2);
    return column(lines, left, top, size);
}

ResultLine TextFit::single(const std::string& text, int x, int y, int size) {
    const int length = static_cast<int>(text.size());
    int glyph = size;
    while (glyph > smallest && margin + length * glyph > screenWidth - margin) --glyph;
    // 50 characters asked for at size 20 shrink to 15, 750 wide, so an x of 100 becomes 46.
    const int left = std::max(margin, std::min(x, screenWidth - margin - length * glyph));
    return {text, left, y, glyph};
}

bool TextFit::fits(const ResultLine& line) {
    const int right = line.x + static_cast<int>(line.text.size()) * line.size;
    return line.x >= 0 && line.y >= 0 && right <= screenWidth && line.y + line.size <= screenHeight;
}

}  // namespace pelk
