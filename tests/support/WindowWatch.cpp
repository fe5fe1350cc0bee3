/*
 * Watches another program's window over its own X connection by polling: each look copies the
 * whole window into a pixel vector, and the waits compare or count those pixels until a
 * steady-clock deadline. A window that is gone, hidden or unreadable gives an empty vector, which
 * the waits take as "nothing seen yet" and try again. Xlib's error handler is process-wide, so the
 * silent one covers every connection from construction to destruction.
 */
#include "tests/support/WindowWatch.h"

#include <chrono>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace pelk::test {

namespace {

using Clock = std::chrono::steady_clock;

int ignoreXError(Display*, XErrorEvent*) { return 0; }  // a watched window may vanish at any time

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

WindowWatch::WindowWatch(const std::string& displayName) {
    previousHandler = reinterpret_cast<void (*)()>(XSetErrorHandler(ignoreXError));
    display = XOpenDisplay(displayName.c_str());
}

WindowWatch::~WindowWatch() {
    // Closed while errors are still ignored, since closing can deliver late ones.
    if (display) XCloseDisplay(display);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previousHandler));
}

std::vector<std::uint32_t> WindowWatch::grab(unsigned long window) {
    std::vector<std::uint32_t> pixels;
    if (!display) return pixels;
    XWindowAttributes attributes = {};
    // XGetImage on an unmapped window is an X error, so only a viewable one is read.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return pixels;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}

bool WindowWatch::waitForStartScreen(unsigned long window, double seconds) {
    const auto deadline = after(seconds);
    do {
        XWindowAttributes attributes = {};
        const std::vector<std::uint32_t> pixels =
            display && XGetWindowAttributes(display, window, &attributes) ? grab(window) : std::vector<std::uint32_t>{};
        const int width = attributes.width;
        // The window may be resized between the two queries; the indexing below needs both sizes
        // to agree.
        if (!pixels.empty() && pixels.size() == static_cast<std::size_t>(width) * attributes.height) {
            // The picture has no white there; the course's name and the key hint are white.
            int white = 0;
            for (int y = 0; y < attributes.height / 4; ++y) {
                for (int x = width / 2; x < width; ++x) {
                    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
                    // The mask keeps the top five bits of each colour byte, so 0xf8 to 0xff count
                    // as white and 0xf7 does not.
                    if ((p & 0xf8f8f8u) == 0xf8f8f8u) ++white;
                }
            }
            if (white >= 50) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    return false;
}

bool WindowWatch::waitForChange(unsigned long window, double seconds, double interval) {
    return waitForChangeFrom(window, grab(window), seconds, interval);
}

// Sleeps before each look, so it looks at least once and may overrun the deadline by about one
// interval. With an empty before, the first readable picture counts as a change.
bool WindowWatch::waitForChangeFrom(unsigned long window, const std::vector<std::uint32_t>& before, double seconds,
                                    double interval) {
    const auto deadline = after(seconds);
    do {
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
        const std::vector<std::uint32_t> now = grab(window);
        if (!now.empty() && now != before) return true;
    } while (Clock::now() < deadline);
    return false;
}

}  // namespace pelk::test
