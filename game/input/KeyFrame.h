#pragma once
#include <bitset>
#include <cstddef>

namespace pelk {

// One frame of the keyboard and mouse buttons as the game takes them: what is held at the
// frame's end and what was pressed during it, so a key pressed and released between two
// frames is still one press. Keys go by GLFW's key codes (32 and up), the game's key
// vocabulary; the mouse buttons by GLFW's button numbers (0 to 7), below every key code.
// Reading a frame changes nothing: every screen sees the same presses.
struct KeyFrame {
    static constexpr int codes = 512;  // above every GLFW key code
    static constexpr int buttonCount = 8;
    using Held = std::bitset<codes>;

    Held held;
    Held began;  // pressed during the frame, held now or not

    // Held now, or pressed during the frame.
    bool down(int code) const { return valid(code) && (held.test(index(code)) || began.test(index(code))); }
    bool pressed(int code) const { return valid(code) && began.test(index(code)); }
    bool isHeld(int code) const { return valid(code) && held.test(index(code)); }
    void hold(int code, bool on = true) {
        if (valid(code)) held.set(index(code), on);
    }
    // Pressed and released again before the frame ended.
    void tap(int code) {
        if (valid(code)) began.set(index(code));
    }

    static bool valid(int code) { return code >= 0 && code < codes; }

    // A frame holding these codes and with those tapped (pressed and let go): scripted players.
    template <typename Codes>
    static KeyFrame of(const Codes& heldCodes, const Codes& tappedCodes) {
        KeyFrame frame;
        for (int code : heldCodes) frame.hold(code);
        for (int code : tappedCodes) frame.tap(code);
        return frame;
    }

private:
    static std::size_t index(int code) { return static_cast<std::size_t>(code); }
};

}  // namespace pelk
