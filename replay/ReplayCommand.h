#pragma once
// The command line of zorvel-replay:
//   zorvel-replay --verify TRACK REPLAY   races the replay on the course without a window
//                                         and prints its finish time in milliseconds
//   zorvel-replay --help | --version
#include <iosfwd>
#include <string>
#include <vector>

namespace pelk::replay {

class ReplayCommand {
public:
    // Exit statuses: the replay wins the course; it does not, or a file is unusable; the
    // command line is wrong.
    static constexpr int kWins = 0;
    static constexpr int kRefused = 1;
    static constexpr int kUsage = 2;

    // The arguments after the program name; what the program prints goes to out (the
    // finish time, help, version) and err (one line on a refusal, usage on a wrong command line).
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static std::string usage();

private:
    static int verify(const std::string& trackPath, const std::string& replayPath, std::ostream& out,
                      std::ostream& err);
};

}  // namespace pelk::replay
