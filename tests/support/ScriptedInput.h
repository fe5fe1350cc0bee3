#pragma once
#include "game/input/Input.h"

#include <set>
#include <utility>
#include <vector>

namespace pelk::test {

// Keys held and the cursor as the test sets them; records where the controller puts the cursor.
class ScriptedInput : public Input {
public:
    KeyFrame keys() override { return KeyFrame::of(held, tapped); }
    void getCursorPos(double& x, double& y) override {
        x = cursorX;
        y = cursorY;
    }
    void setCursorPos(double x, double y) override {
        cursorX = x;
        cursorY = y;
        cursorMoves.emplace_back(x, y);
    }

    std::set<int> held;
    std::set<int> tapped;  // pressed and let go within the frame
    double cursorX = 840.0;
    double cursorY = 525.0;
    std::vector<std::pair<double, double>> cursorMoves;
};

}  // namespace pelk::test
