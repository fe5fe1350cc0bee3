// The command line: the input is split at NUL bytes into up to four arguments
// (the first is the program name). The result must agree with an independent
// reading of the same rules: a decimal int (leading blanks, optional sign,
// anything after the digits ignored) for the size, 0 or 1 for the flag.
#include "app/CommandLine.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// strtol in base 10 takes the same subject sequence as stream extraction of a
// decimal integer, but for "0x": only blanks, a sign and digits may start it.
bool referenceLong(const std::string& text, long& value) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    return errno != ERANGE;
}

bool referenceInt(const std::string& text, int& value) {
    long wide = 0;
    if (!referenceLong(text, wide) || wide < INT_MIN || wide > INT_MAX) return false;
    value = static_cast<int>(wide);
    return true;
}

bool referenceFlag(const std::string& text) {
    long wide = 0;
    return referenceLong(text, wide) && (wide == 0 || wide == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0') {
            if (args.size() == 4) break;
            args.emplace_back();
        } else {
            args.back() += c;
        }
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());

    const pelk::CommandLine line = pelk::parseCommandLine(argc, argv.data());

    int width = 1680;
    int height = 1050;
    std::string error;
    if (argc >= 3) {
        if (!referenceInt(args[1], width)) {
            error = "Fail in first command line!";
        } else if (!referenceInt(args[2], height)) {
            error = "Fail in second command line!";
        }
    }
    if (error.empty() && argc >= 4 && !referenceFlag(args[3])) error = "Fail in thrid command line!";

    FUZZ_CHECK(line.printExecuting == (argc >= 3));
    FUZZ_CHECK(line.error == error);
    if (error.empty()) FUZZ_CHECK(line.width == width && line.height == height);
    return 0;
}
