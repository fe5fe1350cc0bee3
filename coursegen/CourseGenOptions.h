#pragma once
// The command line of zorvel-coursegen: --seed N [--pieces K] [--difficulty D] --out FILE
// [--replay FILE] (--replay alone writes only the autopilot's run).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelk::coursegen {

class CourseGenOptions {
public:
    std::uint64_t seed = 0;
    int pieces = 0;
    int difficulty = 0;  // 0: the plain layout, proven by the autopilot alone
    std::string out;     // the track file; empty: none is written
    std::string replay;  // the autopilot's winning run as a replay file; empty: none
    // --help or --version anywhere on the line: answered alone, nothing else is checked.
    enum class Ask { Generate, Help, Version };
    Ask ask = Ask::Generate;

    // The arguments after the program name. Nothing, and why in error, for a
    // missing, repeated, unknown or out-of-range option.
    static std::optional<CourseGenOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    static std::string version();  // --version's line, ending in a line break
};

}  // namespace pelk::coursegen
