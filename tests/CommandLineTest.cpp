/*
 * Feeds tables of command lines to parseCommandLine and compares the result field by field. The
 * first table covers the window size, the flag and the error texts, the second the options that
 * ask for something other than playing. Each case passes through commandOf, which puts the program
 * name in front as main would see it, and shown, which labels a failure with the arguments. The
 * cases share no state, so they can be added in any order.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelk {
namespace {

// The program's name, then the arguments, as main receives them.
std::vector<const char*> commandOf(const std::vector<const char*>& arguments) {
    // No null pointer follows the last argument, unlike in main's argv, so the parser has to stop
    // at the count it is given.
    std::vector<const char*> argv = {"zorvel"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

std::string shown(const std::vector<const char*>& arguments) {
    std::string text;
    // The quotes make an empty argument visible: {"", "600"} is shown as '' '600'.
    for (const char* a : arguments) text += std::string(" '") + a + "'";
    return text;
}

struct CommandLineCase {
    std::vector<const char*> arguments;  // after the program name
    std::string error;
    // Compared only when error is empty; the 0, 0 of the failing cases is just filler.
    int width;
    int height;
};

// Compared in full with the parser's error, so a changed wording there has to be changed here too.
const char* const firstFails = "Fail in first command line!";
const char* const secondFails = "Fail in second command line!";
const char* const thirdFails = "Fail in thrid command line!";

TEST(CommandLine, ParsesSizeAndFlagByStreamExtraction) {
    const CommandLineCase cases[] = {
        {{}, "", 1680, 1050},
        {{"letters"}, "", 1680, 1050},  // one argument: nothing is parsed
        {{"800", "600"}, "", 800, 600},
        {{"1920x", "1080px"}, "", 1920, 1080},  // the number's tail is ignored
        {{"  -5", "+7"}, "", -5, 7},            // no range test here: window creation decides
        {{"abc", "600"}, firstFails, 0, 0},
        {{"", "600"}, firstFails, 0, 0},
        {{"x1920", "600"}, firstFails, 0, 0},
        {{"99999999999", "600"}, firstFails, 0, 0},  // outside int
        {{"800", "tall"}, secondFails, 0, 0},
        {{"800", "-99999999999"}, secondFails, 0, 0},
        {{"abc", "tall", "2"}, firstFails, 0, 0},  // the first failure ends parsing
        {{"800", "600", "0"}, "", 800, 600},
        {{"800", "600", "1"}, "", 800, 600},
        {{"800", "600", "1", "ignored"}, "", 800, 600},
        {{"800", "600", "2"}, thirdFails, 0, 0},
        {{"800", "600", "-1"}, thirdFails, 0, 0},
        {{"800", "600", "true"}, thirdFails, 0, 0},
        {{"800", "600", ""}, thirdFails, 0, 0},
    };
    for (const CommandLineCase& c : cases) {
        const std::vector<const char*> argv = commandOf(c.arguments);
        SCOPED_TRACE("arguments:" + shown(c.arguments));

        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());

        EXPECT_EQ(c.error, line.error);
        // The size counts the program name, so this means two or more arguments, whether or not
        // they parse.
        EXPECT_EQ(argv.size() >= 3, line.printExecuting);
        if (c.error.empty()) {
            EXPECT_EQ(c.width, line.width);
            EXPECT_EQ(c.height, line.height);
        }
    }
}

}  // namespace
}  // namespace pelk

namespace pelk {
namespace {

struct AskCase {
    std::vector<const char*> arguments;  // after the program name
    CommandLine::Ask ask;
    // Empty unless ask is UnknownOption, and checked in every case.
    std::string option;  // the unknown one
};

TEST(CommandLine, OptionsAnswerWhereverTheyStandAndNegativeSizesStaySizes) {
    using Ask = CommandLine::Ask;
    const AskCase cases[] = {
        {{"--help"}, Ask::Help, ""},
        {{"-h"}, Ask::Help, ""},
        {{"--version"}, Ask::Version, ""},
        {{"800", "600", "--help"}, Ask::Help, ""},  // not the third argument's failure
        {{"--version", "--help"}, Ask::Version, ""},  // the first option answers
        {{"--fast"}, Ask::UnknownOption, "--fast"},
        {{"-x", "600"}, Ask::UnknownOption, "-x"},
        {{"--"}, Ask::UnknownOption, "--"},
        {{"-5", "600"}, Ask::Play, ""},  // a number, as before: the window decides
        {{"-"}, Ask::Play, ""},
        {{"letters"}, Ask::Play, ""},
    };
    for (const AskCase& c : cases) {
        const std::vector<const char*> argv = commandOf(c.arguments);
        SCOPED_TRACE("arguments:" + shown(c.arguments));
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(c.ask, line.ask);
        EXPECT_EQ(c.option, line.option);
        if (c.ask != Ask::Play) {
            // An option must win over the size and flag errors: "--help" as third argument would
            // otherwise fail as a flag. Play cases are left out, since their errors belong to the
            // first table.
            EXPECT_TRUE(line.error.empty());
        }
    }
}

}  // namespace
}  // namespace pelk
