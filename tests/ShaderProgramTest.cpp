/*
 * Builds shader programs from small GLSL files and checks the results at two levels. The fixture
 * tests write sources to a scratch folder, construct programs from the returned paths in this
 * process and compare their answers with what GL reports. The plain tests start a probe executable
 * for each case and judge it by exit code and printed text, so a case that ends its process leaves
 * the test run alive. Both levels share the source strings below, and a missing-file case is
 * simply a path that was not written.
 */
#include "scene/ShaderProgram.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace pelk {
namespace {

// Has no outputs, and the fragment sources here declare no inputs, so no interface mismatch can
// make a link fail.
const char* const vertexSource =
    "#version 330 core\n"
    "in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";

// Two outputs, the other one declared first, so only the binding puts fragColor at 0.
const char* const fragmentSource =
    "#version 330 core\n"
    "out vec4 glow;\n"
    "out vec4 fragColor;\n"
    "void main() { glow = vec4(1.0); fragColor = vec4(0.5); }\n";

// Compiles, but has nothing to link.
const char* const fragmentWithoutMain =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void shade() { fragColor = vec4(1.0); }\n";

// The semicolon missing before the closing brace must stay missing: it stops this source at the
// compile step, before linking.
const char* const fragmentWithSyntaxError =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0) }\n";

// A scratch folder of shader files, removed with the fixture.
class ShaderFiles {
public:
    ShaderFiles() {
        // mkdtemp replaces the X's in place, so this has to be a writable array. The returned
        // pointer refers to the same array, so the name is copied into dir before the constructor
        // ends.
        char pattern[] = "/tmp/zorvel-shaders-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = made ? made : "";
    }
    ~ShaderFiles() { test::removeTree(dir); }

    // The stream is a temporary that is flushed and closed at the end of its statement, so the
    // returned path can go straight to a ShaderProgram. Writing a name twice replaces the earlier
    // text.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    std::string dir;
};

class ShaderProgramTest : public test::GlTest {
protected:
    // GoogleTest makes a new fixture for each test, so tests can reuse file names without meeting
    // each other's files.
    ShaderFiles files;
};

TEST_F(ShaderProgramTest, LinksWithBothShadersAttachedAndFragColorAtZero) {
    const std::string vertex = files.write("plain.vert", vertexSource);
    const std::string fragment = files.write("two.frag", fragmentSource);
    // Gives the GL_CURRENT_PROGRAM check at the end a known starting value.
    glUseProgram(0);

    ShaderProgram program(vertex, fragment);

    EXPECT_NE(0u, program.programHandle());
    EXPECT_NE(0u, program.vertexHandle());
    EXPECT_NE(0u, program.fragmentHandle());
    GLint value = 0;
    glGetProgramiv(program.programHandle(), GL_LINK_STATUS, &value);
    EXPECT_EQ(GL_TRUE, value);
    glGetProgramiv(program.programHandle(), GL_ATTACHED_SHADERS, &value);
    // Both shaders must remain attached after linking; a build that detached them would report 0.
    EXPECT_EQ(2, value);
    glGetShaderiv(program.vertexHandle(), GL_SHADER_TYPE, &value);
    EXPECT_EQ(GL_VERTEX_SHADER, value);
    glGetShaderiv(program.fragmentHandle(), GL_SHADER_TYPE, &value);
    EXPECT_EQ(GL_FRAGMENT_SHADER, value);
    EXPECT_EQ(0, glGetFragDataLocation(program.programHandle(), "fragColor"));
    // fragColor occupies location 0, so the linker has to place the unbound glow elsewhere.
    EXPECT_EQ(1, glGetFragDataLocation(program.programHandle(), "glow"));
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(0, value) << "construction must not make the program current";
    // GL keeps an error flag until it is read, so one query here covers the calls above.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(ShaderProgramTest, ReleaseDeletesItsOwnThreeObjectsOnly) {
    const std::string vertex = files.write("plain.vert", vertexSource);
    const std::string fragment = files.write("two.frag", fragmentSource);
    // Held by pointer so that it can be destroyed in mid-test while second is still alive.
    auto first = std::make_unique<ShaderProgram>(vertex, fragment);
    ShaderProgram second(vertex, fragment);
    // The same file compiles into separate shader objects.
    EXPECT_NE(first->vertexHandle(), second.vertexHandle());
    EXPECT_NE(first->programHandle(), second.programHandle());

    // The names are copied out now because the accessors cannot be used once the object is gone.
    const GLuint program = first->programHandle();
    const GLuint vertexShader = first->vertexHandle();
    const GLuint fragmentShader = first->fragmentHandle();
    first.reset();

    // GL still counts a shader marked for deletion as a shader while it is attached to a program,
    // so these turn false only when it is really gone. Nothing is created after the reset, so the
    // old names cannot have been reused.
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsShader(vertexShader));
    EXPECT_FALSE(glIsShader(fragmentShader));
    EXPECT_TRUE(glIsProgram(second.programHandle()));
    EXPECT_TRUE(glIsShader(second.vertexHandle()));
    EXPECT_TRUE(glIsShader(second.fragmentHandle()));
    GLint linked = 0;
    glGetProgramiv(second.programHandle(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);
}

// Uniforms at places of our choosing, so two programs of the same names disagree.
std::string fragmentWithUniformsAt(int tint, int weights) {
    // An array takes one location per element: with (2, 4), tint sits at 2 and weights fills 4, 5
    // and 6, so the two ranges must not overlap. Version 330 needs the extension for uniform
    // locations. Reading all three weights keeps the whole array active.
    return "#version 330 core\n"
           "#extension GL_ARB_explicit_uniform_location : require\n"
           "layout(location = " + std::to_string(tint) + ") uniform vec4 tint;\n"
           "layout(location = " + std::to_string(weights) + ") uniform float weights[3];\n"
           "uniform vec4 unused;\n"
           "out vec4 fragColor;\n"
           "void main() { fragColor = tint * (weights[0] + weights[1] + weights[2]); }\n";
}

// Each program answers for its own uniforms, however often and in whatever order
// it is asked, exactly as GL does: a name it lacks or never uses gives -1.
TEST_F(ShaderProgramTest, UniformLocationsAreEachProgramsOwnAndMatchGl) {
    const std::string vertex = files.write("plain.vert", vertexSource);
    ShaderProgram low(vertex, files.write("low.frag", fragmentWithUniformsAt(2, 4)));
    ShaderProgram high(vertex, files.write("high.frag", fragmentWithUniformsAt(9, 12)));

    // An array's bare name and its element 0 share a location, and element 2 lies two further on:
    // 4 + 2 = 6 in low, 12 + 2 = 14 in high.
    const struct {
        const char* name;
        GLint low, high;
    } cases[] = {
        {"tint", 2, 9}, {"weights", 4, 12}, {"weights[0]", 4, 12}, {"weights[2]", 6, 14},
        {"unused", -1, -1}, {"absent", -1, -1},
    };
    // The second round repeats each question, and the two programs are asked in turn, so an answer
    // remembered wrongly or shared between them would show.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ(c.low, low.uniform(c.name)) << c.name << ", round " << round;
            EXPECT_EQ(c.high, high.uniform(c.name)) << c.name << ", round " << round;
            EXPECT_EQ(glGetUniformLocation(high.programHandle(), c.name), high.uniform(c.name)) << c.name;
        }
    }
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// A broken program reaches its builder as a ShaderFailure carrying the lines the player
// reads and how the game ends for it; this process goes on and builds the next one.
TEST_F(ShaderProgramTest, EachFailureReachesTheCallerWithItsLinesAndStatus) {
    const std::string vertex = files.write("plain.vert", vertexSource);
    const std::string fragment = files.write("two.frag", fragmentSource);
    const std::string missing = files.dir + "/missing.frag";
    const struct {
        const char* name;
        std::string vertex, fragment;
        std::string firstLine;
        bool withLog;
    } cases[] = {
        {"vertex file missing", files.dir + "/missing.vert", fragment,
         "Failed to open shader file: " + files.dir + "/missing.vert", false},
        {"fragment file missing", vertex, missing, "Failed to open shader file: " + missing, false},
        {"vertex shader does not compile", files.write("broken.vert", "#version 330 core\nvoid main() { x = 1; }\n"),
         fragment, "Failed to compile shader", true},
        {"fragment shader does not compile", vertex, files.write("broken.frag", fragmentWithSyntaxError),
         "Failed to compile shader", true},
        {"program does not link", vertex, files.write("nomain.frag", fragmentWithoutMain),
         "Failed to link shader program", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this flag a constructor that returned normally would skip the catch block and
        // the case would pass unchecked.
        bool thrown = false;
        try {
            const ShaderProgram program(c.vertex, c.fragment);
        } catch (const ShaderFailure& failure) {
            thrown = true;
            // Fatal, because front() and back() below need a non-empty list.
            ASSERT_EQ(c.withLog ? 2u : 1u, failure.lines().size());
            EXPECT_EQ(c.firstLine, failure.lines().front());
            EXPECT_EQ(c.firstLine, failure.what());
            // Mesa's log names the error.
            if (c.withLog) {
                EXPECT_NE(std::string::npos, failure.lines().back().find("error")) << failure.lines().back();
            }
            // An exit code keeps only the low eight bits, which turns -1 into the 255 listed in
            // the process test below.
            EXPECT_EQ(-1, failure.status());
            EXPECT_TRUE(failure.pause());
        }
        EXPECT_TRUE(thrown);
        // Builds a good pair after each bad one, showing that the failure left the context usable.
        const ShaderProgram next(vertex, fragment);
        EXPECT_NE(0u, next.programHandle());
    }
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

// Every program the game ships, built from the staged data tree. Each is built in a
// child process that ends as the game does on a failure, with the driver's log printed.
TEST(ShippedShaders, EveryProgramPairCompilesAndLinks) {
    const char* const pairs[][2] = {
        {"texture.vert", "texture.frag"},     {"texture.vert", "gauss.frag"},
        {"color.vert", "color.frag"},         {"default.vert", "default.frag"},
        {"normalmap.vert", "normalmap.frag"}, {"lampertPhong.vert", "lampertPhong.frag"},
        {"SkyBox.vert", "SkyBox.frag"},       {"death.vert", "death.frag"},
        {"Particle.vert", "Particle.frag"},   {"Text.vert", "Text.frag"},
        {"texture.vert", "texturePure.frag"},
    };
    // A relative path; the stage directory is passed to runProcess separately.
    const std::string folder = "PELK_Zorvel/Shader/";
    for (const auto& pair : pairs) {
        const test::ProcessResult result =
            test::runProcess({ZORVEL_SHADER_PROBE, folder + pair[0], folder + pair[1]}, ZORVEL_STAGE_DIR, 20.0);
        EXPECT_EQ(0, result.exitCode) << pair[0] << " + " << pair[1] << ":\n" << result.output;
        // An exit code of 0 alone would not show that a program was linked, so the probe's own
        // word is required too.
        EXPECT_NE(std::string::npos, result.output.find("linked ")) << pair[0] << " + " << pair[1];
    }
}

struct FailureCase {
    const char* name;
    std::string vertex;    // file name in the scratch folder; empty for a missing file
    std::string fragment;  // likewise
    // Adds --no-context to the probe's arguments.
    bool dropContext;
    std::string expectedFirstLine;  // the path of a missing file is appended below
    bool expectsLogLine;
    int status;
};

TEST(ShaderProgramFailure, EachFailurePrintsItsMessageAndEndsTheProcess) {
    ShaderFiles files;
    files.write("plain.vert", vertexSource);
    files.write("two.frag", fragmentSource);
    files.write("nomain.frag", fragmentWithoutMain);
    files.write("broken.frag", fragmentWithSyntaxError);
    files.write("broken.vert", "#version 330 core\nvoid main() { gl_Position = nothing; }\n");

    const FailureCase cases[] = {
        {"program cannot be created", "plain.vert", "two.frag", true, "ERROR: Could not create Program, ", false, 1},
        {"vertex file missing (checked before the fragment file)", "", "", false, "Failed to open shader file: ", false,
         255},
        {"fragment file missing", "plain.vert", "", false, "Failed to open shader file: ", false, 255},
        {"vertex shader does not compile", "broken.vert", "two.frag", false, "Failed to compile shader", true, 255},
        {"fragment shader does not compile", "plain.vert", "broken.frag", false, "Failed to compile shader", true, 255},
        {"program does not link", "plain.vert", "nomain.frag", false, "Failed to link shader program", true, 255},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty name is replaced by one that is not written to the folder, so opening it must
        // fail.
        const std::string vertex = files.dir + "/" + (c.vertex.empty() ? "missing.vert" : c.vertex);
        const std::string fragment = files.dir + "/" + (c.fragment.empty() ? "missing.frag" : c.fragment);
        std::vector<std::string> argv = {ZORVEL_SHADER_PROBE, vertex, fragment};
        if (c.dropContext) argv.push_back("--no-context");

        const test::ProcessResult result = test::runProcess(argv, files.dir, 20.0);

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(c.status, result.exitCode) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("linked ")) << result.output;
        std::string expected = c.expectedFirstLine;
        // Vertex comes first here: the case with both names empty expects the path ending in
        // missing.vert, which pins the order of the checks.
        if (c.vertex.empty()) expected += vertex;
        else if (c.fragment.empty()) expected += fragment;
        // Including the newline means the message must end there; a longer line with the same
        // beginning does not match.
        const size_t at = result.output.find(expected + "\n");
        // Fatal, because the offsets below are computed from this position.
        ASSERT_NE(std::string::npos, at) << "missing \"" << expected << "\" in:\n" << result.output;
        if (c.expectsLogLine) {
            // The driver's log follows on the next line; Mesa's names the error.
            const std::string rest = result.output.substr(at + expected.size() + 1);
            EXPECT_NE(std::string::npos, rest.find("error")) << result.output;
        }
        // Starting at at + 1 steps over the "F" of the expected message itself, so only a second
        // failure can match.
        EXPECT_EQ(std::string::npos, result.output.find("Failed", at + 1)) << "one failure only";
        // For a "Failed ..." message the first hit is at itself. For the "ERROR" message there is
        // no hit, and npos, the largest size_t, also satisfies the comparison.
        EXPECT_GE(result.output.find("Failed"), at) << "nothing failed before";
    }
}

}  // namespace
}  // namespace pelk
