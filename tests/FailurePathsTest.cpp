// Every way the real game can fail, end to end, in a staged data tree with one thing
// broken: the fatal ones print their exact message and end with their status without
// waiting for a key; the survivable ones print what they must (or nothing), keep running
// through a race until Escape and end with 0. Each run has its own X server.
// (The first and third command-line errors, a missing lit shader and the window cases
// live in EndToEndTest, the order of missing-shader failures in GameSetupTest, the
// incomplete framebuffer in EffectsTest.)
#include "tests/support/BackgroundProcess.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/Process.h"
#include "tests/support/StagedTree.h"
#include "tests/support/WindowWatch.h"
#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

namespace fs = std::filesystem;

const std::string shaders = "PELK_Zorvel/Shader/";
const std::string meshes = "PELK_Zorvel/Objects/V2/";
const std::string trackPath = "PELK_Zorvel/Tracks/1.track";
const std::string openFailure = "Impossible to open the file !\n";

using test::StagedTree;

// The best time line the game prints after loading the track, as the stream writes it.
std::string bestTimeLine(const std::string& tree) {
    TrackFileData data;
    readTrackFile(tree + "/" + trackPath, data);
    std::ostringstream line;
    line << data.bestTime << "\n";
    return line.str();
}

// ---------------------------------------------------------------- fatal paths

struct FatalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, const char*>> files;  // path -> new content, or null to remove it
    std::string message;                                    // the whole line, without its line end
    bool withLog;                                           // the driver's log follows as the rest of the output
    int status;
    bool needsDisplay = true;  // command-line errors run without one: they come before any window
    bool afterTrack = false;   // the failure comes after the track loaded and printed its best time
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class FatalFailure : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalFailure, PrintsItsMessageAndEndsWithItsStatusWithoutWaiting) {
    const FatalCase& c = GetParam();
    StagedTree tree;
    ASSERT_FALSE(tree.dir.empty());
    const std::string bestTime = bestTimeLine(tree.dir);
    for (const auto& [path, content] : c.files) {
        if (content) {
            tree.write(path, content);
        } else {
            ASSERT_TRUE(tree.remove(path)) << path;
        }
    }

    const std::string binary = test::zorvelBinary();
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    test::ProcessResult result;
    if (c.needsDisplay) {
        const test::PrivateDisplay display;
        ASSERT_TRUE(display.ok()) << display.error();
        result = display.run(argv, tree.dir, 30.0);
    } else {
        argv.insert(argv.begin(), {"/usr/bin/env", "-u", "DISPLAY"});
        result = test::runProcess(argv, tree.dir, 30.0);
    }
    const std::string& output = result.output;

    ASSERT_FALSE(result.timedOut) << "waited (for a key?); output:\n" << output;
    EXPECT_EQ(c.status, result.exitCode) << output;

    // Before the message: only the command-line echo and, for failures after the track
    // has loaded, its best time.
    std::string expectedStart;
    if (c.arguments.size() >= 2) expectedStart = "you are executing '" + binary + "'\n";
    if (c.afterTrack) expectedStart += bestTime;
    const std::size_t at = output.find(c.message + "\n");
    ASSERT_NE(std::string::npos, at) << output;
    EXPECT_EQ(expectedStart, output.substr(0, at));

    const std::string after = output.substr(at + c.message.size() + 1);
    if (c.withLog) {
        EXPECT_NE(std::string::npos, after.find("error")) << "no driver log after the message:\n" << output;
        EXPECT_EQ('\n', after.empty() ? '\0' : after.back()) << output;
    } else {
        EXPECT_EQ("", after) << output;
    }
}

const char* const syntaxError = "#version 330 core\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0) }\n";
const char* const vertexWithoutMain = "#version 330 core\nin vec3 position;\nvoid helper() {}\n";
// The two stages disagree on the type of what they pass. (An input no vertex output
// writes at all is linked without complaint by Mesa.)
const char* const vertexWritesVec2 =
    "#version 330 core\nin vec3 position;\nout vec2 shade;\n"
    "void main() { shade = position.xy; gl_Position = vec4(position, 1.0); }\n";
const char* const fragmentReadsVec3 =
    "#version 330 core\nin vec3 shade;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(shade, 1.0); }\n";
const char* const particleSyntaxError = "#version 330 core\nvoid main() { gl_Position = vec4(0.0) }\n";

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, FatalFailure,
    ::testing::Values(
        // Command-line errors come before any window: no display is even needed.
        FatalCase{"SecondArgumentLetters", {"800", "tall"}, {}, "Fail in second command line!", false, 1, false},
        FatalCase{"FirstArgumentBeyondInt", {"99999999999", "600"}, {}, "Fail in first command line!", false, 1, false},
        FatalCase{"ThirdArgumentWord", {"800", "600", "true"}, {}, "Fail in thrid command line!", false, 1, false},
        // The very first program; its fragment file is never opened.
        FatalCase{"MissingVertexShader",
                  {},
                  {{shaders + "texture.vert", nullptr}},
                  "Failed to open shader file: " + shaders + "texture.vert",
                  false,
                  255},
        FatalCase{"FragmentShaderDoesNotCompile",
                  {},
                  {{shaders + "default.frag", syntaxError}},
                  "Failed to compile shader",
                  true,
                  255},
        // An effect builds its own program late in setup, after the track has loaded.
        FatalCase{"EffectShaderDoesNotCompile",
                  {},
                  {{shaders + "Particle.vert", particleSyntaxError}},
                  "Failed to compile shader",
                  true,
                  255,
                  true,
                  true},
        FatalCase{"VertexShaderWithoutMainDoesNotLink",
                  {},
                  {{shaders + "color.vert", vertexWithoutMain}},
                  "Failed to link shader program",
                  true,
                  255},
        FatalCase{"StagesDisagreeOnAnInputTypeDoesNotLink",
                  {},
                  {{shaders + "normalmap.vert", vertexWritesVec2}, {shaders + "normalmap.frag", fragmentReadsVec3}},
                  "Failed to link shader program",
                  true,
                  255}),
    [](const ::testing::TestParamInfo<FatalCase>& testCase) { return testCase.param.name; });

// ---------------------------------------------------------------- survivable paths

// Every mesh read fails, in the order setup reads them: the marble and its head, each
// piece's drawing and collision mesh and each ring in file order, the best time, the lamp.
std::string allMeshesMissing(const std::string& tree) {
    TrackFileData data;
    readTrackFile(tree + "/" + trackPath, data);
    std::string out = openFailure + meshes + "shpere.obj" + openFailure + meshes + "murbleHead.obj";
    for (const TrackRecord& record : data.records) {
        if (record.keyword == "ring") {
            out += openFailure + meshes + "ring.obj";
        } else {
            out += openFailure + meshes + record.keyword + ".obj" + openFailure + meshes + record.keyword + ".stl";
        }
    }
    std::ostringstream best;
    best << data.bestTime << "\n";
    return out + best.str() + openFailure + meshes + "light.obj";
}

struct SurvivableCase {
    const char* name;
    std::string removed;                                           // a file, or a folder's files
    std::function<std::string(const std::string& tree)> output;   // the whole output, from the intact tree
};

void PrintTo(const SurvivableCase& c, std::ostream* os) { *os << c.name; }

class SurvivableFailure : public ::testing::TestWithParam<SurvivableCase> {};

TEST_P(SurvivableFailure, GameRacesOnUntilEscapeAndEndsWithZero) {
    const SurvivableCase& c = GetParam();
    test::PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    StagedTree tree;
    ASSERT_FALSE(tree.dir.empty());
    const std::string expected = c.output(tree.dir);
    ASSERT_TRUE(tree.remove(c.removed)) << c.removed;

    test::BackgroundProcess game(display.command({test::zorvelBinary()}), tree.dir, tree.dir + "/output.txt");
    ASSERT_TRUE(game.started());
    const unsigned long window = display.findGameWindow(game.id(), 30.0);
    ASSERT_NE(0ul, window) << "no window; output:\n" << game.output();
    ASSERT_TRUE(display.focus(window));
    // Enter starts a race, so the race frame is drawn with what is missing; a race
    // frame may take a second on a software renderer, so the key is held that long.
    ASSERT_TRUE(display.holdKeys({"Return"}, 1.5));
    // The race runs: its frames move on (the marble rolls, the clock counts).
    test::WindowWatch watch(display.name());
    EXPECT_TRUE(watch.waitForChange(window, 30.0)) << "the race frame stood still";
    ASSERT_TRUE(game.running()) << "ended before Escape with " << game.exitCode() << ":\n" << game.output();

    display.keysDown({"Escape"});
    const bool ended = game.waitForExit(30.0);
    display.keysUp({"Escape"});
    ASSERT_TRUE(ended) << "Escape did not end the game; output:\n" << game.output();
    EXPECT_EQ(0, game.exitCode()) << game.output();
    // Beside the game's own messages the sound may say, once, that there is no device.
    std::string output = game.output();
    const std::string soundNotice = "No audio device: the game runs without sound.\n";
    const std::size_t notice = output.find(soundNotice);
    if (notice != std::string::npos) output.erase(notice, soundNotice.size());
    EXPECT_EQ(expected, output);
    // Racing never saves: only a win or the editor does.
    if (c.removed == trackPath) {
        EXPECT_FALSE(fs::exists(tree.dir + "/" + trackPath));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, SurvivableFailure,
    ::testing::Values(
        // The message, then the path with no line end; the loader stops there, so no best
        // time is printed (it stays 0).
        SurvivableCase{"MissingTrackFile", trackPath,
                       [](const std::string&) { return openFailure + trackPath; }},
        // Empty textures, and not a word about them.
        SurvivableCase{"MissingPictures", "PELK_Zorvel/Textures", bestTimeLine},
        SurvivableCase{"MissingMeshes", meshes, allMeshesMissing}),
    [](const ::testing::TestParamInfo<SurvivableCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace pelk
