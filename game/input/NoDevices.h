#pragma once
#include "game/input/GamepadInput.h"
#include "game/input/Input.h"

namespace pelk {

// A player with no keyboard, mouse or gamepad (a controller nobody plays, a race the
// autopilot drives): nothing is pressed, and the cursor stays where it was put, so
// nothing turns the view.
class NoDevices : public Input, public GamepadInput {
public:
    NoDevices() = default;
    NoDevices(double x, double y) : cursorX(x), cursorY(y) {}
    KeyFrame keys() override { return {}; }
    void getCursorPos(double& x, double& y) override {
        x = cursorX;
        y = cursorY;
    }
    void setCursorPos(double x, double y) override {
        cursorX = x;
        cursorY = y;
    }
    bool state(GamepadState&) override { return false; }

private:
    double cursorX = 0.0;
    double cursorY = 0.0;
};

}  // namespace pelk
