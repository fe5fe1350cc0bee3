#pragma once

namespace pelk {

// The window's size in pixels, given to whatever sizes a target or a projection by it.
struct WindowSize {
    int width = 1680;
    int height = 1050;

    // Width over height: what every projection of the window uses, so a sphere stays round.
    float aspect() const {
        return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 4.0f / 3.0f;
    }
};

}  // namespace pelk
