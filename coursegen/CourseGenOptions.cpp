/*
 * Turns the program's arguments into a CourseGenOptions or a one-line reason for refusing them,
 * and builds the help and version texts. Parsing goes over the arguments twice: once for a request
 * for help or the version, which ends it at once, then as pairs of flag and value, with the
 * required options checked last. Nothing is printed here and no file is touched; that is left to
 * the caller, who must look at ask before using the other fields, since they keep their defaults
 * when help or the version was asked for.
 */
#include "coursegen/CourseGenOptions.h"

#include "coursegen/CourseGenerator.h"
#include "zorvel/Version.h"

#include <limits>

namespace pelk::coursegen {

namespace {

// Decimal digits only (no sign, no spaces), within max.
bool parseNumber(const std::string& text, std::uint64_t max, std::uint64_t& value) {
    // The largest 64-bit value has 20 digits. Longer text is refused even if it is only leading
    // zeros.
    if (text.empty() || text.size() > 20) return false;
    std::uint64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying. With max 1000, the last digit of "1001" compares
        // 100 with (1000 - 1) / 10 = 99 and fails, while "1000" compares 100 with 100 and passes.
        // max must be at least 9, or the subtraction could wrap.
        if (result > (max - digit) / 10) return false;
        result = result * 10 + digit;
    }
    // Written only on success; a refused text leaves the caller's value alone.
    value = result;
    return true;
}

}  // namespace

// The piece and difficulty limits come from the constants parse checks against, so the help
// follows when they change; the seed's limit is spelled out.
std::string CourseGenOptions::usage() {
    return "usage: zorvel-coursegen --seed N [--pieces K] [--difficulty D] --out FILE [--replay FILE]\n"
           "  --seed N     any whole number from 0 to 18446744073709551615\n"
           "  --pieces K   track pieces in the course, " +
           std::to_string(CourseGenerator::minPieces) + " to " + std::to_string(CourseGenerator::maxPieces) +
           " (default " + std::to_string(CourseGenerator::defaultPieces) +
           ")\n"
           "  --difficulty D  1 to " + std::to_string(CourseGenerator::maxDifficulty) +
           ": rings off the line a marble rolls by itself, faster hairpins, and a\n"
           "               course a marble left alone cannot finish (default 0: neither)\n"
           "  --out FILE   the track file to write\n"
           "  --replay FILE  the autopilot's winning run of the course, as a replay file\n"
           "               (zorvel-replay --verify races it again); with it --out may be left out\n"
           "  --help       print this help and exit\n"
           "  --version    print the version and exit\n"
           "It races its candidates on the game's piece meshes in PELK_Zorvel/ (the installed\n"
           "zorvel-coursegen finds them itself). See zorvel-coursegen(6).\n";
}

std::string CourseGenOptions::version() { return std::string("zorvel-coursegen ") + pelk::gameVersion + "\n"; }

std::optional<CourseGenOptions> CourseGenOptions::parse(const std::vector<std::string>& args, std::string& error) {
    CourseGenOptions options;
    // The first such word wins, even where a value is expected: "--out --help" asks for help.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") options.ask = Ask::Help;
        if (arg == "--version") options.ask = Ask::Version;
        if (options.ask != Ask::Generate) return options;
    }
    bool haveSeed = false, havePieces = false, haveDifficulty = false, haveOut = false, haveReplay = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag != "--seed" && flag != "--pieces" && flag != "--difficulty" && flag != "--out" && flag != "--replay") {
            error = "unknown option " + flag;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        // Steps past the value, which is taken as it stands: "--out --seed" names a file "--seed".
        const std::string& value = args[++i];
        // The last case can only be --replay, as the check above lets just five flags through. A
        // new option has to be added there, here and in the chain below.
        bool& seen = flag == "--seed"         ? haveSeed
                     : flag == "--pieces"     ? havePieces
                     : flag == "--difficulty" ? haveDifficulty
                     : flag == "--out"        ? haveOut
                                              : haveReplay;
        if (seen) {
            error = flag + " given twice";
            return std::nullopt;
        }
        seen = true;
        if (flag == "--seed") {
            if (!parseNumber(value, std::numeric_limits<std::uint64_t>::max(), options.seed)) {
                error = "--seed must be a whole number, not " + value;
                return std::nullopt;
            }
        } else if (flag == "--pieces") {
            std::uint64_t pieces = 0;
            // Anything above 1000 already fails in parseNumber and gets the same message, so the
            // cast to int below cannot overflow.
            if (!parseNumber(value, 1000, pieces) || pieces < CourseGenerator::minPieces ||
                pieces > CourseGenerator::maxPieces) {
                error = "--pieces must be from " + std::to_string(CourseGenerator::minPieces) + " to " +
                        std::to_string(CourseGenerator::maxPieces) + ", not " + value;
                return std::nullopt;
            }
            options.pieces = static_cast<int>(pieces);
        } else if (flag == "--difficulty") {
            std::uint64_t difficulty = 0;
            // 0 is refused here; the plain layout is had by leaving the option out.
            if (!parseNumber(value, 1000, difficulty) || difficulty < 1 ||
                difficulty > static_cast<std::uint64_t>(CourseGenerator::maxDifficulty)) {
                error = "--difficulty must be from 1 to " + std::to_string(CourseGenerator::maxDifficulty) +
                        ", not " + value;
                return std::nullopt;
            }
            options.difficulty = static_cast<int>(difficulty);
        } else {
            // An empty name would otherwise read as "write no such file" in out and replay.
            if (value.empty()) {
                error = flag + " needs a file name";
                return std::nullopt;
            }
            (flag == "--out" ? options.out : options.replay) = value;
        }
    }
    if (!haveSeed || (!haveOut && !haveReplay)) {
        error = !haveSeed ? "--seed is missing" : "--out (or --replay) is missing";
        return std::nullopt;
    }
    // difficulty needs no such step: its initial 0 is already the default.
    if (!havePieces) options.pieces = CourseGenerator::defaultPieces;
    return options;
}

}  // namespace pelk::coursegen
