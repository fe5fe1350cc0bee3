#pragma once
// What the win and lose screens write over their picture, and the dark band that keeps
// it readable over the picture's pale parts. No GL: the render draws what this lays out.
#include <string>
#include <vector>

namespace pelk {

// One line of text in drawText's 800 x 600 units: its left, its bottom, its glyph size.
struct ResultLine {
    std::string text;
    int x = 0;
    int y = 0;
    int size = 0;
};

// A rectangle in the same units, from its bottom-left corner.
struct ResultBand {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The race that just ended, as the screens show it.
struct RaceResult {
    std::string medalLine;      // empty: no course set, no medal line
    bool hasResult = false;     // the race ended by the rules
    double time = 0.0;          // ms
    double bestBefore = 0.0;    // ms; noBestTime and above: there was none
    bool lost = false;
    bool hasGhost = false;
    double ghostTime = 0.0;     // the ghost's finish, ms
    std::string courseHint;     // where Left and Right lead; empty: no other course
};

class RaceResultLines {
public:
    static constexpr int padding = 8;
    // What Left and Right do on the win and lose screens and over a paused race.
    static constexpr const char* winCourseHint = "Right: next course  Left: previous";
    static constexpr const char* courseHint = "Left/Right: choose a course";

    // The medal line, the race's time, the best it raced against with the difference, and
    // on the lose screen the ghost's difference unless that ghost is the best run itself
    // (its split would only repeat the best's), and the keys to the other courses.
    static std::vector<ResultLine> lines(const RaceResult& result);
    // The smallest rectangle holding every glyph of the lines, padded; all zero for none.
    static ResultBand band(const std::vector<ResultLine>& lines);
};

}  // namespace pelk
