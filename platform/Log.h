#pragma once
#include <sstream>
#include <string>

namespace pelk::platform {

// Where the game's parts say what the player reads on the console. A part is given one
// and never writes to the console itself, so a worker's line can't interleave with the
// frame's and a test can read what was said. say() and write() may be called from any thread.
class Log {
public:
    virtual ~Log() = default;
    // One whole line (without its newline), out before say() returns.
    virtual void say(const std::string& line) = 0;
    // Text as it is, no newline added, out before write() returns: the few messages that
    // have never ended their last line keep their bytes.
    virtual void write(const std::string& text) = 0;
};

// The pieces streamed one after another, as a console stream would print them (numbers
// included), for one say().
template <typename... Pieces>
std::string line(const Pieces&... pieces) {
    std::ostringstream out;
    (out << ... << pieces);
    return out.str();
}

}  // namespace pelk::platform
