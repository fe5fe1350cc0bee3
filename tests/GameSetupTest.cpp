// The game built and released for real on the test window in a private copy of the
// data tree, and the real program ending inside setup when a shader file is missing.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "game/race/Rotationposition.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "game/Controls.h"
#include "physics/PhysicsWorld.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/MurbleHead.h"
#include "scene/ShaderProgram.h"
#include "scene/SceneAssets.h"
#include "scene/Texture.h"
#include "scene/ViewFrustum.h"
#include "tests/support/LookOf.h"
#include "tests/support/Process.h"
#include "tests/support/StagedGame.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pelk {
namespace {

// Pairs a part's name with a getter for its pointer. The getters in the table below capture
// nothing, so they convert to plain function pointers, and returning const void* lets parts of
// unrelated types be compared in one set.
struct PartPointer {
    const char* name;
    const void* (*get)(const test::GameNames& game);
};

// Every part setup builds, in its order.
const PartPointer partPointers[] = {
    {"gaussBlur", [](const test::GameNames& g) { return static_cast<const void*>(g.gaussBlur.get()); }},
    {"textureProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.textureProgram); }},
    {"gaussProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.gaussProgram); }},
    {"colorProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.colorProgram); }},
    {"defaultProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.defaultProgram); }},
    {"normalmapProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.normalmapProgram); }},
    {"lampertPhongProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.lampertPhongProgram); }},
    {"skyBoxProgram", [](const test::GameNames& g) { return static_cast<const void*>(g.skyBoxProgram); }},
    {"physicsWorld", [](const test::GameNames& g) { return static_cast<const void*>(g.physicsWorld); }},
    {"murble", [](const test::GameNames& g) { return static_cast<const void*>(g.murble); }},
    {"myCollision", [](const test::GameNames& g) { return static_cast<const void*>(g.myCollision); }},
    {"shadowMap", [](const test::GameNames& g) { return static_cast<const void*>(g.shadowMap); }},
    {"controls", [](const test::GameNames& g) { return static_cast<const void*>(g.controls); }},
    {"textRenderer", [](const test::GameNames& g) { return static_cast<const void*>(g.textRenderer); }},
    {"skyBox", [](const test::GameNames& g) { return static_cast<const void*>(g.skyBox); }},
    {"particleRenderer", [](const test::GameNames& g) { return static_cast<const void*>(g.particleRenderer); }},
    {"light", [](const test::GameNames& g) { return static_cast<const void*>(g.light); }},
    {"rotationPosition", [](const test::GameNames& g) { return static_cast<const void*>(g.rotationPosition); }},
    {"viewFrustum", [](const test::GameNames& g) { return static_cast<const void*>(g.viewFrustum); }},
    {"sceneAssets", [](const test::GameNames& g) { return static_cast<const void*>(g.sceneAssets); }},
};

// One line of the track file as this test reads it, kept apart from the game's own loader so that
// the two can be compared.
struct CourseRecord {
    std::string keyword;
    glm::mat4 matrix{1.0f};
};

// The course as the file lists it: keyword and 16 numbers column by column per line.
std::vector<CourseRecord> readCourse(const std::string& path) {
    // A file that cannot be opened gives no lines and so an empty list, which is why the caller
    // checks the counts before it compares anything.
    std::vector<CourseRecord> records;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        CourseRecord record;
        // Blank lines fail the first read and are skipped, and the best time line is not a part of
        // the course.
        if (!(words >> record.keyword) || record.keyword == "besttime") continue;
        // glm matrices are indexed column first, so i / 4 picks the column and i % 4 the row.
        // Number 14, for example, lands in matrix[3][2], the z of the translation.
        for (int i = 0; i < 16; ++i) words >> record.matrix[i / 4][i % 4];
        // A failed read leaves the stream failed, so a line with fewer than 16 numbers, or with
        // words in their place, is dropped whole instead of being stored half filled.
        if (words) records.push_back(record);
    }
    return records;
}

// Compares element by element with an absolute tolerance of 1e-5. The checks do not stop at the
// first mismatch, so one run shows which columns and rows are off.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, const std::string& what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << what << " [" << c << "][" << r << "]";
}

// The game's live textures in creation order; none without a game (the registry is its own).
std::vector<GLuint> getTextureHandles(const test::StagedGame* game = nullptr) {
    // The result is a copy, so a list taken earlier stays as it was while the game goes on making
    // textures.
    return game && game->running() ? game->game().assets().textures().handles() : std::vector<GLuint>{};
}

// Texture names made since `before` was taken (the registry keeps creation order).
std::vector<GLuint> texturesSince(const test::StagedGame& game, const std::vector<GLuint>& before) {
    // Works by position: the old handles must still be the first entries, and what follows them is
    // new. With 2 handles before and 5 now, entries 2 to 4 are returned.
    const std::vector<GLuint> now = getTextureHandles(&game);
    EXPECT_GE(now.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), now.begin())) << "older textures went away";
    return std::vector<GLuint>(now.begin() + static_cast<std::ptrdiff_t>(std::min(before.size(), now.size())),
                               now.end());
}

// ---------------------------------------------------------------- after setup

class GameSetupTest : public test::GlTest, protected test::GameNames {
protected:
    // Builds one game for the whole suite and records the GL state right after setup, before a
    // test can change it. A failure is kept in startError, which SetUp checks before each test.
    static void SetUpTestSuite() {
        std::string error;
        if (!test::ensureGlContext(&error)) {
            startError = error;
            return;
        }
        // No game exists yet, so this list is empty and texturesMade will hold the whole registry
        // of the new game.
        texturesBefore = getTextureHandles();
        // Red in the window beforehand shows what setup's drawing ahead reached.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport does not limit glClear. It is set so that the clear and setup both begin
        // from the full 1680 by 1050 window.
        glViewport(0, 0, 1680, 1050);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Puts the clear colour back to GL's initial value. If it stayed red, a clear inside setup
        // could paint red as well and the probes would prove nothing.
        glClearColor(0, 0, 0, 0);
        game = new test::StagedGame();
        if (!game->start(startError)) return;
        texturesMade = texturesSince(*game, texturesBefore);
        // glGetError also resets the flag it returns, so the value is saved here for the test that
        // looks at it later.
        errorAfterSetup = glGetError();
        depthTestOn = glIsEnabled(GL_DEPTH_TEST);
        blendOn = glIsEnabled(GL_BLEND);
        scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_VIEWPORT, viewportAfterSetup);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferAfterSetup);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // Drawing to a double-buffered window goes to the back buffer, so that is where traces of
        // setup's drawing have to be looked for.
        glReadBuffer(GL_BACK);
        for (std::size_t i = 0; i < std::size(windowProbes); ++i) {
            // Reads a single pixel: four bytes, exactly one row of windowAfterSetup.
            glReadPixels(windowProbes[i].x, windowProbes[i].y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, windowAfterSetup[i]);
        }
    }
    static void TearDownTestSuite() {
        game->finish();
        delete game;
        game = nullptr;
    }
    void SetUp() override {
        // The override hides the base version, so the GL fixture's own preparation has to be
        // called by hand.
        GlTest::SetUp();
        // An ASSERT in SetUp keeps the test body from running, so the bodies may use the game's
        // pointers without checking that the start worked.
        ASSERT_TRUE(startError.empty()) << startError;
        // Assigns just the GameNames base part of the fixture, which lets the tests write murble
        // or controls directly. GoogleTest makes a new fixture object for each test, so this is
        // repeated every time.
        static_cast<test::GameNames&>(*this) = game->names();
    }

    // Static because the suite's tests share one game, while the fixture objects come and go.
    static test::StagedGame* game;
    // Empty as long as nothing went wrong.
    static std::string startError;
    static std::vector<GLuint> texturesBefore;
    static std::vector<GLuint> texturesMade;
    static GLenum errorAfterSetup;
    static GLboolean depthTestOn, blendOn, scissorOn;
    static GLint viewportAfterSetup[4];
    static GLint framebufferAfterSetup;
    // A window pixel in GL coordinates, counted from the bottom left corner.
    struct Probe {
        int x, y;
    };
    // The corner pixel (0, 0) is left out because setup may draw there. (1, 0) and (0, 1) are its
    // direct neighbours and catch a clip that is one pixel too large; the others cover the centre,
    // the opposite corner and a spot near the left edge.
    static constexpr Probe windowProbes[] = {{1, 0}, {0, 1}, {840, 525}, {1679, 1049}, {200, 900}};
    static unsigned char windowAfterSetup[std::size(windowProbes)][4];
};
test::StagedGame* GameSetupTest::game = nullptr;
std::string GameSetupTest::startError;
std::vector<GLuint> GameSetupTest::texturesBefore;
std::vector<GLuint> GameSetupTest::texturesMade;
GLenum GameSetupTest::errorAfterSetup = GL_NO_ERROR;
// From here on the snapshots start at values the tests reject: depth test and blending off,
// scissor on, viewport 0, framebuffer -1, black pixels. A snapshot that was not taken therefore
// cannot pass as a good one.
GLboolean GameSetupTest::depthTestOn = GL_FALSE;
GLboolean GameSetupTest::blendOn = GL_FALSE;
GLboolean GameSetupTest::scissorOn = GL_TRUE;
GLint GameSetupTest::viewportAfterSetup[4] = {};
GLint GameSetupTest::framebufferAfterSetup = -1;
unsigned char GameSetupTest::windowAfterSetup[std::size(GameSetupTest::windowProbes)][4] = {};

TEST_F(GameSetupTest, EveryPartIsBuiltAndEachObjectFindsTheOnesBuiltBeforeIt) {
    // Two names that share one object, or two null pointers, collapse into a single entry, so the
    // set reaches 20 entries only if the 20 parts are separate objects.
    std::set<const void*> distinct;
    for (const PartPointer& pointer : partPointers) {
        // Not fatal, so the remaining parts are still checked and a null one is reported by its
        // name.
        EXPECT_NE(pointer.get(*this), nullptr) << pointer.name;
        distinct.insert(pointer.get(*this));
    }
    EXPECT_EQ(distinct.size(), std::size(partPointers));
    EXPECT_EQ(errorAfterSetup, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(depthTestOn);
    EXPECT_TRUE(blendOn);

    // What a wrong order would leave null or stale.
    EXPECT_EQ(murble->shader, lampertPhongProgram);
    // The head is a separate object with its own shader pointer, so it is checked in addition to
    // the marble.
    EXPECT_EQ(murble->head->shader, lampertPhongProgram);
    // Comparing addresses shows that the rules look at the very marble and course the game uses,
    // not at copies that would fall out of step.
    EXPECT_EQ(myCollision->rules.marble, murble);
    EXPECT_EQ(myCollision->rules.course, &controls->drawn());
    // The renderer holds the address of the switch, so flipping it in the controls takes effect
    // without another call.
    EXPECT_EQ(particleRenderer->blendingSwitch, &controls->switches().particleBlending);
    EXPECT_EQ(light->shader, defaultProgram);

    // The window size reached every object that copies it.
    EXPECT_EQ(gaussBlur->width, 1680);
    EXPECT_EQ(gaussBlur->height, 1050);
    EXPECT_EQ(shadowMap->viewportWidth, 1680);
    EXPECT_EQ(shadowMap->viewportHeight, 1050);
    EXPECT_EQ(myCollision->viewportWidth, 1680);
    EXPECT_EQ(myCollision->viewportHeight, 1050);

    // 0.3926991 radians is 22.5 degrees, half of a 45 degree field of view.
    EXPECT_FLOAT_EQ(viewFrustum->halfAngle, 0.3926991f);
    EXPECT_FLOAT_EQ(viewFrustum->aspectRatio, 1680.0f / 1050.0f) << "the window's proportions";
    EXPECT_FLOAT_EQ(viewFrustum->nearDistance, 0.1f);
    EXPECT_FLOAT_EQ(viewFrustum->farDistance, 100.0f);
    // The number equals sqrt(1 + (1.6 * tan 22.5°)²), that is sqrt(1 + 0.66274²). It depends on
    // both the angle and the proportions, so it shows that the derived values were computed from
    // the settings checked above.
    EXPECT_NEAR(viewFrustum->sphereScaleX, 1.1996777f, 1e-6f) << "internals not derived";

    EXPECT_EQ(rotationPosition->x, 0.0f);
    EXPECT_EQ(rotationPosition->z, 0.0f);
    EXPECT_EQ(rotationPosition->angle, 0.0f);
    // Exact comparison is fine here, since 0 and 4 have exact float values.
    EXPECT_EQ(rotationPosition->radius, 4.0f);
    EXPECT_EQ(myCollision->rules.state, GameState::Start);
}

// Setup draws the screens, the text and a race frame once ahead of time, clipped to
// the corner pixel: the window beyond it keeps what it held, and the next frame starts
// from the state setup always left.
TEST_F(GameSetupTest, DrawingAheadTouchesOnlyTheCornerPixelAndKeepsTheState) {
    for (std::size_t i = 0; i < std::size(windowProbes); ++i) {
        // Adds the probe's coordinates to a failure message, as the loop index alone would not say
        // which pixel changed.
        SCOPED_TRACE(std::to_string(windowProbes[i].x) + "," + std::to_string(windowProbes[i].y));
        // Red, green and blue must still be those of the clear made before setup. Alpha is not
        // compared, because a window's buffer need not store it.
        EXPECT_EQ(windowAfterSetup[i][0], 255);
        EXPECT_EQ(windowAfterSetup[i][1], 0);
        EXPECT_EQ(windowAfterSetup[i][2], 0);
    }
    // A scissor left on would clip the following frames to the corner pixel too.
    EXPECT_FALSE(scissorOn);
    // GL returns the viewport as x, y, width and height, so entries 2 and 3 hold the size.
    EXPECT_EQ(viewportAfterSetup[2], 1680);
    EXPECT_EQ(viewportAfterSetup[3], 1050);
    // Framebuffer 0 is the window itself. With another one bound, the next frame would be drawn
    // off screen.
    EXPECT_EQ(framebufferAfterSetup, 0);
    // The race frame drawn ahead is not a race: nothing moved, nothing was taken.
    EXPECT_EQ(myCollision->rules.state, GameState::Start);
    EXPECT_TRUE(myCollision->rules.collectedRings.empty());
}

TEST_F(GameSetupTest, TheListsHoldTheTrackFileInOrderAndPieceIOwnsBodyI) {
    const std::vector<CourseRecord> course = readCourse("PELK_Zorvel/Tracks/1.track");
    std::vector<CourseRecord> pieces, rings;
    // Splits the file into two lists as the game does and keeps the order within each. Index i
    // therefore counts pieces or rings, not lines of the file.
    for (const CourseRecord& record : course) (record.keyword == "ring" ? rings : pieces).push_back(record);
    // Fixed counts keep a file that could not be read from passing as two empty lists that match.
    // A change to the course has to be followed here.
    ASSERT_EQ(pieces.size(), 19u);
    ASSERT_EQ(rings.size(), 16u);

    // Fatal, since the loop below uses the same index for the drawn pieces, the bodies and the
    // records.
    ASSERT_EQ(controls->drawn().pieces.size(), pieces.size());
    ASSERT_EQ(physicsWorld->trackBodies.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // dynamic_cast gives null for an element of another type, which turns a wrong kind of
        // object into a readable failure.
        auto* piece = dynamic_cast<scene::Track*>(controls->drawn().pieces[i].get());
        ASSERT_NE(piece, nullptr) << "element " << i << " is not a track piece";
        EXPECT_EQ(piece->getName(), pieces[i].keyword) << "piece " << i;
        expectMatrixNear(piece->modelMatrix, pieces[i].matrix, "piece " + std::to_string(i));
        const PieceLook* look = test::lookOf(*piece);
        // A piece without a look is compared as null and fails the check instead of being
        // dereferenced.
        EXPECT_EQ(look ? look->program : nullptr, normalmapProgram);
        // bodyIndex is the link from a drawn piece to its physics body. If the two lists were
        // filled in different orders, the marble would roll on pieces other than those on screen.
        EXPECT_EQ(piece->bodyIndex, static_cast<int>(i));
        expectMatrixNear(physicsWorld->getTrackModelMatrix(static_cast<int>(i)), pieces[i].matrix,
                         "body " + std::to_string(i));
    }
    ASSERT_EQ(controls->drawn().rings.size(), rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i) {
        expectMatrixNear(controls->drawn().rings[i]->modelMatrix, rings[i].matrix, "ring " + std::to_string(i));
        const RingLook* look = test::lookOf(*controls->drawn().rings[i]);
        EXPECT_EQ(look ? look->program : nullptr, defaultProgram);
    }

    EXPECT_EQ(controls->race().bestTime, 31000.0);
    // The rules hold the best time separately from the race, so both copies have to carry the
    // file's value.
    EXPECT_EQ(myCollision->rules.bestTime, 31000.0);
    EXPECT_EQ(game->setupOutput, "31000\n") << "setup prints the best time and nothing else";
}

// The texture registry keeps creation order, so it shows the order the objects
// were built in; a picture shared by later objects appears once, at its first user.
TEST_F(GameSetupTest, ObjectsAreBuiltInOrderAsTheTextureRegistryShows) {
    std::vector<std::pair<std::string, GLuint>> expected;
    // Adds a picture under the name of its first user and ignores later ones with the same handle.
    // After "piece 0 wood", the wood of piece 1 adds nothing.
    auto expect = [&expected](const std::string& name, GLuint handle) {
        const bool seen = std::any_of(expected.begin(), expected.end(),
                                      [handle](const auto& entry) { return entry.second == handle; });
        if (!seen) expected.emplace_back(name, handle);
    };
    // The sequence of these calls is the build order being tested: marble, screens, course, text,
    // particles, lamp. A change to that order in setup has to be made here as well.
    expect("marble", murble->diffuseTexture->handle());
    expect("marble normals", murble->normalTexture->handle());
    expect("head", murble->head->diffuseTexture->handle());
    expect("head normals", murble->head->normalTexture->handle());
    expect("start screen", myCollision->startScreenTexture->handle());
    expect("win screen", myCollision->winScreenTexture->handle());
    expect("lose screen", myCollision->loseScreenTexture->handle());
    for (std::size_t i = 0; i < controls->drawn().pieces.size(); ++i) {
        auto* piece = static_cast<scene::Track*>(controls->drawn().pieces[i].get());
        const PieceLook* look = test::lookOf(*piece);
        ASSERT_NE(look, nullptr);
        expect("piece " + std::to_string(i) + " wood", look->diffuseTexture->handle());
        expect("piece " + std::to_string(i) + " wood normals", look->normalTexture->handle());
    }
    for (std::size_t i = 0; i < controls->drawn().rings.size(); ++i) {
        const RingLook* look = test::lookOf(*controls->drawn().rings[i]);
        ASSERT_NE(look, nullptr);
        expect("ring " + std::to_string(i), look->colorTexture->handle());
    }
    expect("font", textRenderer->fontTexture->handle());
    expect("particle", particleRenderer->particleTexture->handle());
    expect("lamp", light->texture->handle());
    // Nineteen pieces and sixteen rings need only their three pictures.
    ASSERT_EQ(expected.size(), 13u);

    // Compared as names, so a wrong order reads as one list against the other.
    std::vector<std::string> wanted, made;
    for (const auto& [name, handle] : expected) wanted.push_back(name);
    // Turns the handles back into names. One that belongs to none of the listed objects gets a
    // text of its own, so an extra texture shows up in the comparison.
    for (GLuint handle : texturesMade) {
        const auto found = std::find_if(expected.begin(), expected.end(),
                                        [handle](const auto& entry) { return entry.second == handle; });
        made.push_back(found == expected.end() ? "texture " + std::to_string(handle) + " of no object"
                                               : found->first);
    }
    EXPECT_EQ(made, wanted);
}

// ---------------------------------------------------------------- teardown

class GameTeardownTest : public ::testing::Test, protected test::GameNames {};

// Builds its own game, because tearing down the one shared by the suite above would leave its
// tests without objects.
TEST_F(GameTeardownTest, ReleasesEverythingAndLeavesEmptyLists) {
    std::string error;
    ASSERT_TRUE(test::ensureGlContext(&error)) << error;
    const std::vector<GLuint> texturesBefore = getTextureHandles();
    test::StagedGame game;
    const bool started = game.start(error);
    // An ASSERT would leave the test at once, so the failure is handled by hand to let finish run
    // first.
    if (!started) {
        game.finish();
        FAIL() << error;
    }
    static_cast<test::GameNames&>(*this) = game.names();
    // The GL names are copied as plain numbers while the objects exist, since the objects that
    // know them are gone after teardown.
    const std::vector<GLuint> programs = {textureProgram->programHandle(),      gaussProgram->programHandle(),
                                          colorProgram->programHandle(),        defaultProgram->programHandle(),
                                          normalmapProgram->programHandle(),    lampertPhongProgram->programHandle(),
                                          skyBoxProgram->programHandle(),       shadowMap->depthProgram->programHandle()};
    // Asked for separately, as it is not among the 13 textures counted below.
    const GLuint depthTexture = shadowMap->depthTexture();
    const GLuint sceneFramebuffer = gaussBlur->sceneFramebuffer();
    // One per picture file: 19 pieces and 16 rings share three.
    const std::vector<GLuint> texturesMade = texturesSince(game, texturesBefore);
    EXPECT_EQ(texturesMade.size(), 13u);

    game.teardown();
    glUseProgram(0);  // a program still current is only flagged for deletion

    // No GL object is created between teardown and these checks, so a freed name cannot have been
    // given out again and be taken for a leftover.
    for (GLuint texture : texturesMade) EXPECT_FALSE(glIsTexture(texture)) << "texture " << texture << " left behind";
    for (GLuint program : programs) EXPECT_FALSE(glIsProgram(program)) << "program " << program;
    EXPECT_FALSE(glIsTexture(depthTexture));
    EXPECT_FALSE(glIsFramebuffer(sceneFramebuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    game.teardown();  // once more: nothing is left to release
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    game.finish();
}

// ---------------------------------------------------------------- setup failures in the real program

struct MissingShaderCase {
    // Also used as the suffix of the test name, so it must be unique and may not contain spaces or
    // punctuation.
    const char* name;
    std::vector<const char*> removed;  // shader files taken out of the staged tree
    const char* reported;              // the one file named in the failure
    bool controllerBuilt;              // whether the track (and its best time) was loaded first
};

// GoogleTest finds this through the argument's namespace and prints the case by name, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const MissingShaderCase& c, std::ostream* os) { *os << c.name; }

class GameSetupFailure : public ::testing::TestWithParam<MissingShaderCase> {};

// The first object to need a missing file ends the process, so each pair of
// missing files shows which of the two is built first.
TEST_P(GameSetupFailure, EndsInsideSetupAtTheFirstMissingShader) {
    const MissingShaderCase& c = GetParam();
    // A fresh copy for every case, because shader files are deleted from it.
    const std::string dir = test::makeStagedCopy();
    ASSERT_FALSE(dir.empty());
    for (const char* file : c.removed) {
        // remove returns false for a file that is not there, so a shader that was renamed fails
        // here and does not leave the case with nothing missing.
        ASSERT_TRUE(std::filesystem::remove(dir + "/PELK_Zorvel/Shader/" + file)) << file;
    }
    test::ProcessResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {  // the shared display sometimes refuses a client
        result = test::runProcess({test::zorvelBinary()}, dir, 30.0);
        // Any other outcome ends the loop. After three refusals the last result is checked as it
        // is and fails, since its text also contains "Failed".
        if (result.output.find("Failed to init glfw") == std::string::npos) break;
    }
    // The output is already held in result, so the tree can go before the checks run.
    test::removeTree(dir);

    EXPECT_FALSE(result.timedOut) << result.output;
    // An exit status keeps 8 bits, so a program that ends with -1 is seen as 255.
    EXPECT_EQ(result.exitCode, 255) << result.output;
    const std::string message = std::string("Failed to open shader file: PELK_Zorvel/Shader/") + c.reported + "\n";
    const std::size_t at = result.output.find(message);
    EXPECT_NE(at, std::string::npos) << result.output;
    // The expected message must hold the first "Failed" in the output, so nothing else went wrong
    // before it.
    EXPECT_EQ(result.output.find("Failed"), at) << result.output;
    // Nothing may fail after it either, which shows that the process ended there. If the message
    // was not found, at + 1 wraps to 0 and the whole output is searched.
    EXPECT_EQ(result.output.find("Failed", at + 1), std::string::npos) << result.output;
    // The best time is printed while the track is loaded, so its presence tells whether setup got
    // that far before the shader was missed.
    const bool bestTimePrinted = result.output.find("31000\n") != std::string::npos;
    EXPECT_EQ(bestTimePrinted, c.controllerBuilt) << result.output;
}

// In the four cases with two files, the reported one is listed second, so the order of removal
// cannot explain the result. The last case places three parts: the best time is printed, then
// Text.frag is reported and Particle.vert is not, so the order is controller, text, particles.
INSTANTIATE_TEST_SUITE_P(
    Setup, GameSetupFailure,
    ::testing::Values(
        // The colour program is never used, yet setup still needs it.
        MissingShaderCase{"UnusedColorProgram", {"color.frag"}, "color.frag", false},
        MissingShaderCase{"ColorBeforeDefault", {"default.vert", "color.frag"}, "color.frag", false},
        MissingShaderCase{"SharedProgramsBeforeShadowMap", {"death.vert", "SkyBox.frag"}, "SkyBox.frag", false},
        MissingShaderCase{"ShadowMapBeforeText", {"Text.vert", "death.frag"}, "death.frag", false},
        MissingShaderCase{"ControllerBeforeTextBeforeParticles", {"Particle.vert", "Text.frag"}, "Text.frag", true}),
    [](const ::testing::TestParamInfo<MissingShaderCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace pelk
