#pragma once
// The test's own look at a game window on a private display: what it shows, and
// bounded waits for it to show something or to change (a race frame's clock runs, so
// a racing game never shows the same picture twice; a screen between races stays still).
#include <cstdint>
#include <string>
#include <vector>

// Xlib's own Display, without its macros here.
struct _XDisplay;

namespace pelk::test {

class WindowWatch {
public:
    explicit WindowWatch(const std::string& displayName);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    bool connected() const { return display != nullptr; }

    // The window's pixels (one 32-bit value each); empty when it is not viewable.
    std::vector<std::uint32_t> grab(unsigned long window);
    // Until the window shows the start screen with its white text at the top right; false
    // when the time ran out. The start picture alone is what the game shows while it is
    // still being built, before it reads a key.
    bool waitForStartScreen(unsigned long window, double seconds);
    // Until the picture differs from the one grabbed when called, looking every interval.
    bool waitForChange(unsigned long window, double seconds, double interval = 0.25);
    // Until the picture differs from before (grabbed ahead of a key, so that a game answering
    // within its frame is seen too).
    bool waitForChangeFrom(unsigned long window, const std::vector<std::uint32_t>& before, double seconds,
                           double interval = 0.1);

private:
    _XDisplay* display = nullptr;
    void (*previousHandler)() = nullptr;  // Xlib's error handler before ours, restored at the end
};

}  // namespace pelk::test
