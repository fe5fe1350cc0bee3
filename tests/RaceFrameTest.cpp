// The real frame: the game's update and render after it is built on the test
// window, driven through scripted input and simulated clocks. A race frame takes
// about half a second with the software renderer, so each test renders only a few.
#include "app/Game.h"
#include "tests/support/GameNames.h"
#include "render/RaceResultLines.h"
#include "game/race/Rotationposition.h"
#include "effects/GaussBlur.h"
#include "effects/MyCollision.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "game/Controls.h"
#include "game/courses/CourseSet.h"
#include "game/input/KeyHelp.h"
#include "physics/PhysicsWorld.h"
#include "platform/PassHook.h"
#include "scene/Light.h"
#include "scene/Murble.h"
#include "scene/Texture.h"
#include "scene/ViewFrustum.h"
#include "tests/support/LookOf.h"
#include "tests/support/StagedGame.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "tests/support/TestConsole.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelk {
namespace {

GLint glInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL_POLYGON_MODE answers two integers (front and back).
GLint polygonMode() {
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], modes[1]) << "front and back polygon modes differ";
    return modes[0];
}

// RGBA pixels, bottom row first, as GL reads them.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;

    const unsigned char* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Mean luminance of the (2 half + 1)^2 box around (x, y).
    double luminance(int x, int y, int half) const {
        double sum = 0.0;
        int count = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i) {
                const unsigned char* p = at(std::clamp(i, 0, width - 1), std::clamp(j, 0, height - 1));
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                ++count;
            }
        return sum / count;
    }
    // Share of the pixels in the rectangle [x0, x1) x [y0, y1) for which test holds.
    double share(int x0, int y0, int x1, int y1, const std::function<bool(const unsigned char*)>& test) const {
        int hits = 0, count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                hits += test(at(x, y)) ? 1 : 0;
                ++count;
            }
        return count ? static_cast<double>(hits) / count : 0.0;
    }
};

// A failed pixel check is easier to judge with the frame at hand.
void keepIfFailed(const Picture& picture, const std::string& name) {
    if (!::testing::Test::HasFailure()) return;
    const std::string path = ::testing::TempDir() + "zorvel-" + name + ".png";
    if (test::writePng(path, picture.rgba, picture.width, picture.height)) ADD_FAILURE() << "frame kept in " << path;
}

// The test window, which the shared game is set up for.
constexpr int windowWidth = 1680;
constexpr int windowHeight = 1050;

Picture readWindowPicture() { return {test::readWindow(), windowWidth, windowHeight}; }

// The race frame's sharp picture, before the glow is added.
Picture readScenePicture() {
    const auto& gaussBlur = test::SharedGameTest::shared().gaussBlur;
    Picture picture{std::vector<unsigned char>(static_cast<size_t>(gaussBlur->width) * gaussBlur->height * 4),
                    gaussBlur->width, gaussBlur->height};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gaussBlur->sceneTexture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    return picture;
}

bool skyBlue(const unsigned char* p) { return p[2] > p[0] + 25 && p[2] > p[1]; }
bool marbleBlue(const unsigned char* p) { return p[2] > p[0] + 30; }
bool black(const unsigned char* p) { return p[0] < 4 && p[1] < 4 && p[2] < 4; }

// Window pixel of a world point under this frame's camera.
glm::vec2 project(const glm::vec3& world) {
    const FrameView& frame = *test::SharedGameTest::shared().frameView;
    const glm::vec4 clip = frame.projection * frame.view * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * windowWidth, (ndc.y * 0.5f + 0.5f) * windowHeight};
}

// Everything the GPU assembled while f ran, shadow pass and blur quads included.
GLuint primitivesOf(const std::function<void()>& f) {
    GLuint query = 0, primitives = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    f();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
}

GLuint triangles(const scene::MeshBuffers& mesh) { return static_cast<GLuint>(mesh.indexCount / 3); }

// The triangles the frame sends for a mesh: none when its whole bounding sphere, as the
// model matrix places and scales it, lies outside the view (whatever F8 says).
GLuint sentTriangles(const scene::MeshBuffers& mesh, const glm::mat4& model) {
    const ViewFrustum* viewFrustum = test::SharedGameTest::shared().viewFrustum;
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const bool outOfSight = viewFrustum->testSphere(glm::vec3(model[3]), mesh.radius * scale) == Outside;
    return outOfSight ? 0 : triangles(mesh);
}

// A piece's lamp, where the frame draws it this frame.
glm::mat4 lampOf(const scene::SceneObject& piece) {
    const Rotationposition* rotationPosition = test::SharedGameTest::shared().rotationPosition;
    glm::mat4 lamp = piece.modelMatrix;
    lamp[3] += glm::vec4(rotationPosition->x, 6.0f, rotationPosition->z, 0.0f);
    return lamp;
}

// The first track surface straight below (x, top, z), ignoring the marble; the piece's body index.
bool surfaceBelow(float x, float top, float z, glm::vec3& hit, int& piece) {
    PhysicsWorld* physicsWorld = test::SharedGameTest::shared().physicsWorld;
    const btVector3 from(x, top, z), to(x, top - 20.0f, z);
    btCollisionWorld::AllHitsRayResultCallback ray(from, to);
    physicsWorld->dynamicsWorld->rayTest(from, to, ray);
    float nearest = 2.0f;
    piece = -1;
    for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
        const auto& bodies = physicsWorld->trackBodies;
        const auto found = std::find(bodies.begin(), bodies.end(), ray.m_collisionObjects[i]);
        if (found == bodies.end() || ray.m_hitFractions[i] >= nearest) continue;
        nearest = ray.m_hitFractions[i];
        const btVector3& p = ray.m_hitPointWorld[i];
        hit = glm::vec3(p.x(), p.y(), p.z());
        piece = static_cast<int>(found - bodies.begin());
    }
    return piece >= 0;
}

// The free editor camera for one test; the piece it bobs is put back afterwards.
class EditorCamera {
public:
    EditorCamera(const glm::vec3& position, float yaw, float pitch) : piece(controls->drawn().pieces.at(0)->modelMatrix) {
        controls->editor().editMode = true;
        controls->editor().selectRings = false;
        controls->editor().selectedPiece = 0;
        controls->camera().position = position;
        controls->camera().horizontalAngle = yaw;
        controls->camera().verticalAngle = pitch;
    }
    ~EditorCamera() {
        controls->editor().editMode = false;
        controls->editor().bobDown = false;
        controls->editCourse(CourseEdit::placePiece(0, piece));
    }

private:
    Controls* const controls = test::SharedGameTest::shared().controls;
    glm::mat4 piece;
};

// Pixels of a that differ from b: what one object added to a frame.
std::vector<bool> differing(const Picture& a, const Picture& b) {
    std::vector<bool> mask(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            mask[static_cast<size_t>(y) * a.width + x] = p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    return mask;
}

// The pixels outside mask whose nearest mask pixel (in the square metric) is inner to outer pixels away.
std::vector<std::pair<int, int>> band(const std::vector<bool>& mask, int width, int height, int inner, int outer) {
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && mask[static_cast<size_t>(y) * width + x];
    };
    const auto near = [&](int x, int y, int d) {
        for (int j = -d; j <= d; ++j)
            for (int i = -d; i <= d; ++i)
                if (in(x + i, y + j)) return true;
        return false;
    };
    std::vector<std::pair<int, int>> pixels;
    for (int y = outer; y < height - outer; ++y)
        for (int x = outer; x < width - outer; ++x)
            if (!near(x, y, inner - 1) && near(x, y, outer)) pixels.emplace_back(x, y);
    return pixels;
}

class RaceFrameTest : public test::SharedGameTest {
protected:
    void SetUp() override {
        SharedGameTest::SetUp();
        if (HasFatalFailure()) return;
        controls->editor().editMode = false;
        controls->switches().wireframe = false;
        controls->switches().frustumCulling = false;
        controls->switches().showStats = false;
        controls->camera().horizontalAngle = 3.14f;
        controls->camera().verticalAngle = 0.0f;
        game->input.held.clear();
        controls->startRace(true);
    }
    // One pass of the main loop's body; no GL error may be left.
    void frame(double seconds = 1.0 / 60.0) {
        game->frame(seconds);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void update() { game->update(1.0 / 60.0); }
    void render() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

// ---------------------------------------------------------------- frame render

TEST_F(RaceFrameTest, RaceFramesEndWithTheWindowBoundAndTheStateTheNextFrameNeeds) {
    for (bool debugSwitches : {false, true}) {
        SCOPED_TRACE(debugSwitches ? "wireframe, culling and statistics on" : "plain");
        controls->switches().wireframe = debugSwitches;
        controls->switches().frustumCulling = debugSwitches;
        controls->switches().showStats = debugSwitches;
        std::vector<glm::mat4> placements;
        for (const auto& piece : controls->drawn().pieces) placements.push_back(piece->modelMatrix);
        frame();

        EXPECT_EQ(glInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
        EXPECT_EQ(glInt(GL_READ_FRAMEBUFFER_BINDING), 0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], windowWidth);
        EXPECT_EQ(viewport[3], windowHeight);
        EXPECT_EQ(polygonMode(), GL_FILL);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "the shadow pass switches culling on for good";
        EXPECT_EQ(glInt(GL_CULL_FACE_MODE), GL_BACK);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glInt(GL_DEPTH_WRITEMASK), GL_TRUE);

        // Drawing only reads the course: the marble cast its shadow without joining the
        // pieces, and the render (lamps and all) left every piece where it was.
        ASSERT_EQ(controls->drawn().pieces.size(), 19u);
        for (const auto& piece : controls->drawn().pieces) EXPECT_NE(piece.get(), murble);
        EXPECT_NE(shadowMap->depthBiasVP, glm::mat4(1.0f));
        for (std::size_t i = 0; i < controls->drawn().pieces.size(); ++i) {
            EXPECT_EQ(controls->drawn().pieces[i]->modelMatrix, placements[i]) << "piece " << i;
        }
    }
}

// Start, win and lose draw only the picture's two triangles (win and lose also the dark
// band's two behind their lines): no shadow pass, no race text, no blur.
TEST_F(RaceFrameTest, ScreensDrawOnlyTheirPicture) {
    const struct {
        const char* name;
        GameState state;
    } screens[] = {{"start", GameState::Start}, {"win", GameState::Won}, {"lose", GameState::Lost}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        myCollision->rules.state = screen.state;
        const glm::mat4 marker(2.0f);
        shadowMap->depthBiasVP = marker;
        raceFrame->culledCount = -7;
        // The picture's two triangles, and two for each character of the course's lines.
        std::size_t characters = 0;
        std::size_t band = 0;
        if (screen.state == GameState::Start) {
            for (const std::string& line : controls->picker().courseSet()->startLines()) characters += line.size();
            for (const std::string line : KeyHelp::startHint) characters += line.size();
        } else {
            characters = controls->picker().courseSet()->medalLine(screen.state == GameState::Won, controls->race().bestTime).size();
            // Where Left and Right lead.
            if (controls->picker().courseSet()->size() > 1) {
                characters += std::string(screen.state == GameState::Won ? RaceResultLines::winCourseHint
                                                                         : RaceResultLines::courseHint)
                                  .size();
            }
            band = characters > 0 ? 2u : 0u;
        }
        EXPECT_EQ(primitivesOf([this] { render(); }), 2u + band + 2u * characters);
        EXPECT_EQ(shadowMap->depthBiasVP, marker);
        EXPECT_EQ(raceFrame->culledCount, -7);
        EXPECT_EQ(glInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    }
    myCollision->rules.state = GameState::Playing;
}

// The win screen's pale confetti would swallow white text: the result lines stand on a
// band that darkens the picture behind them, and only there.
TEST_F(RaceFrameTest, ResultLinesStandOnADarkBand) {
    myCollision->rules.state = GameState::Won;
    myCollision->rules.hasResult = true;
    myCollision->rules.resultTime = 58280.0;
    myCollision->rules.resultBestBefore = 60000.0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    myCollision->drawWinScreen();
    const Picture picture = readWindowPicture();
    render();
    const Picture withResult = readWindowPicture();

    RaceResult result;
    result.medalLine = controls->picker().courseSet()->medalLine(true, controls->race().bestTime);
    result.hasResult = true;
    result.time = 58280.0;
    result.bestBefore = 60000.0;
    const ResultBand band = RaceResultLines::band(RaceResultLines::lines(result));
    ASSERT_GT(band.width, 0);
    // Window pixels of a point in drawText's 800 x 600 units.
    const auto px = [](int x) { return x * windowWidth / 800; };
    const auto py = [](int y) { return y * windowHeight / 600; };
    // Inside the band's padding, clear of every glyph: the picture, darkened.
    const int ix = px(band.x + 3), iy = py(band.y + 3);
    ASSERT_GT(picture.luminance(ix, iy, 1), 60.0) << "the picture is not pale there";
    EXPECT_LT(withResult.luminance(ix, iy, 1), 0.5 * picture.luminance(ix, iy, 1)) << "no dark band under the lines";
    // Just outside it the picture is as it was.
    const int ox = px(band.x + band.width + 6), oy = py(band.y + band.height + 6);
    EXPECT_NEAR(withResult.luminance(ox, oy, 1), picture.luminance(ox, oy, 1), 2.0) << "the band reaches too far";
    keepIfFailed(withResult, "result-band");
    myCollision->rules.hasResult = false;
    myCollision->rules.state = GameState::Playing;
}

TEST_F(RaceFrameTest, TheMarbleIsDrawnWhereItsPositionProjects) {
    update();
    frame();
    const glm::vec3 marble(murble->modelMatrix[3]);
    const glm::vec2 at = project(marble);
    ASSERT_GT(at.x, 100.0f);
    ASSERT_LT(at.x, windowWidth - 100.0f);
    ASSERT_GT(at.y, 100.0f);
    ASSERT_LT(at.y, windowHeight - 100.0f);
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    const Picture withMarble = readWindowPicture();

    // The same frame with the marble far below the course shows the wood behind it.
    murble->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1000.0f, 0.0f));
    murble->update(0.0f);
    render();
    const Picture without = readWindowPicture();

    // Half the marble's projected radius (about 45 x 37 pixels here) around its centre
    // shows its blue (the rest is its orange stripes); wood never is that blue.
    const auto blueAround = [](const Picture& picture, int cx, int cy) {
        return picture.share(cx - 20, cy - 18, cx + 21, cy + 19, marbleBlue);
    };
    EXPECT_GT(blueAround(withMarble, x, y), 0.15) << "no marble at " << x << "," << y;
    EXPECT_EQ(blueAround(without, x, y), 0.0) << "the blue was not the marble's";
    EXPECT_EQ(blueAround(withMarble, x - 100, y), 0.0) << "marble left of where it projects";
    EXPECT_EQ(blueAround(withMarble, x + 100, y), 0.0) << "marble right of where it projects";
    keepIfFailed(withMarble, "marble");
    // The rest of the picture did not move.
    EXPECT_NEAR(withMarble.luminance(x + 300, y - 300, 4), without.luminance(x + 300, y - 300, 4), 1.0);
}

TEST_F(RaceFrameTest, TheMarblesShadowDarkensTheTrackBelowIt) {
    update();
    update();
    const glm::vec3 marble(murble->modelMatrix[3]);
    glm::vec3 shadowPoint, beside;
    int piece = -1, besidePiece = -1;
    ASSERT_TRUE(surfaceBelow(marble.x, marble.y + 3.0f, marble.z, shadowPoint, piece));
    ASSERT_TRUE(surfaceBelow(marble.x + 0.7f, marble.y + 3.0f, marble.z, beside, besidePiece));
    ASSERT_EQ(piece, besidePiece) << "both points on the same piece";

    // Hover the drawn marble 1.5 above the track on the line to the light, so its
    // shadow falls on shadowPoint while the marble itself shows elsewhere on screen.
    const glm::vec3 towardsLight = glm::normalize(glm::vec3(1.0f, 120.0f, 1.0f));
    murble->modelMatrix = glm::translate(glm::mat4(1.0f), shadowPoint + towardsLight * (1.5f / towardsLight.y));
    murble->update(0.0f);
    render();
    const Picture shadowed = readScenePicture();
    murble->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1000.0f, 0.0f));
    murble->update(0.0f);
    render();
    const Picture open = readScenePicture();

    const glm::vec2 s = project(shadowPoint), b = project(beside);
    const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    ASSERT_GT(std::hypot(s.x - b.x, s.y - b.y), 20.0f);
    EXPECT_LT(shadowed.luminance(sx, sy, 2), 0.75 * open.luminance(sx, sy, 2)) << "no shadow at " << sx << "," << sy;
    EXPECT_LT(shadowed.luminance(sx, sy, 2), 0.8 * shadowed.luminance(bx, by, 2)) << "not darker than beside it";
    EXPECT_NEAR(shadowed.luminance(bx, by, 2), open.luminance(bx, by, 2), 2.0) << "the shadow reaches too far";
    keepIfFailed(shadowed, "shadow");
}

TEST_F(RaceFrameTest, TheSkyShowsAboveTheHorizonWhenTheCameraLooksLevel) {
    // Beyond the course's far end, looking level along +z, away from it.
    EditorCamera camera(glm::vec3(0.0f, 58.0f, 80.0f), 0.0f, 0.0f);
    frame();
    const Picture window = readWindowPicture();
    const int h = windowHeight, w = windowWidth;
    // Top rows right of the race display; bottom rows are the ground below the horizon.
    EXPECT_GT(window.share(450, h - 200, w, h - 110, skyBlue), 0.6);
    EXPECT_LT(window.share(0, 0, w, 150, skyBlue), 0.02);
    keepIfFailed(window, "sky");
}

// The sky is drawn first and far off, but only as a backdrop: the course 70 units away,
// beyond the sky cube's faces, still shows in front of it (about 1.6 % of the picture).
TEST_F(RaceFrameTest, TheCourseFarAwayShowsInFrontOfTheSky) {
    const glm::vec3 piece(controls->drawn().pieces[0]->modelMatrix[3]);
    EditorCamera camera(piece + glm::vec3(0.0f, 15.0f, 70.0f), 3.14159f, -std::atan(15.0f / 70.0f));
    update();
    render();
    const Picture withCourse = readScenePicture();
    std::vector<std::unique_ptr<scene::SceneObject>> pieces;
    std::swap(pieces, controls->drawn().pieces);
    render();
    std::swap(pieces, controls->drawn().pieces);
    const Picture skyOnly = readScenePicture();
    const std::vector<bool> course = differing(withCourse, skyOnly);
    const double share = static_cast<double>(std::count(course.begin(), course.end(), true)) / course.size();
    EXPECT_GT(share, 0.008) << "the course covers only " << share << " of the picture";
    keepIfFailed(withCourse, "far-course");
}

TEST_F(RaceFrameTest, WithCullingOffOnlyCollectedRingsAreSkipped) {
    update();
    // The blur shades the whole window, so a ring's glow changes no count.
    gaussBlur->shadeEverywhere = true;
    const GLuint allRings = primitivesOf([this] { render(); });
    EXPECT_EQ(raceFrame->culledCount, 0);

    // Two rings in sight from the start (one out of sight would send nothing either way).
    std::vector<int> inSight;
    GLuint collected = 0;
    for (int ring = 0; ring < static_cast<int>(controls->drawn().rings.size()) && inSight.size() < 2; ++ring) {
        const GLuint sent = sentTriangles(*test::lookOf(*controls->drawn().rings[ring])->mesh, controls->drawn().rings[ring]->modelMatrix);
        if (sent == 0) continue;
        inSight.push_back(ring);
        collected += sent;
    }
    ASSERT_EQ(inSight.size(), 2u);
    myCollision->rules.collectedRings = inSight;
    const GLuint twoCollected = primitivesOf([this] { render(); });
    EXPECT_EQ(raceFrame->culledCount, 2);
    EXPECT_EQ(allRings - twoCollected, collected);
    gaussBlur->shadeEverywhere = false;
}

// The same frame drawn without and with culling: the difference is exactly the
// rejected pieces with their lamps and the rejected rings.
TEST_F(RaceFrameTest, CullingSkipsRejectedPiecesWithTheirLampsAndRejectedRings) {
    const struct {
        const char* name;
        bool editor;  // else the chase camera at the start
        glm::vec3 position;
        float pitch;
        bool everythingCulled;
    } cases[] = {
        {"editor camera looking up into the sky", true, {0.0f, 100.0f, 0.0f}, 1.2f, true},
        {"chase camera at the start, most of the course behind it", false, {}, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controls->startRace(true);
        std::unique_ptr<EditorCamera> camera;
        if (c.editor) camera = std::make_unique<EditorCamera>(c.position, 0.0f, c.pitch);
        update();

        int outside = 0;
        GLuint skipped = 0;
        for (const auto& piece : controls->drawn().pieces) {
            if (viewFrustum->testSphere(glm::vec3(piece->modelMatrix[3]), 10.0f) != Outside) continue;
            ++outside;
            skipped += sentTriangles(*test::lookOf(*static_cast<scene::Track*>(piece.get()))->mesh, piece->modelMatrix) +
                       sentTriangles(light->mesh, lampOf(*piece));
        }
        for (const auto& ring : controls->drawn().rings) {
            if (viewFrustum->testSphere(glm::vec3(ring->modelMatrix[3]), 2.0f) != Outside) continue;
            ++outside;
            skipped += sentTriangles(*test::lookOf(*ring)->mesh, ring->modelMatrix);
        }
        const int all = static_cast<int>(controls->drawn().pieces.size() + controls->drawn().rings.size());
        if (c.everythingCulled) {
            EXPECT_EQ(outside, all);
        } else {
            EXPECT_GT(outside, 0);
            EXPECT_LT(outside, all);
        }

        controls->switches().frustumCulling = false;
        const GLuint everything = primitivesOf([this] { render(); });
        EXPECT_EQ(raceFrame->culledCount, 0);
        controls->switches().frustumCulling = true;
        const GLuint culled = primitivesOf([this] { render(); });
        EXPECT_EQ(raceFrame->culledCount, outside);
        EXPECT_EQ(everything - culled, skipped);
        controls->switches().frustumCulling = false;
    }
}

// In the editor the selected piece or ring stands out in bright cyan lines, seen from
// far off, and a selected piece shows in yellow lines where J would join the next one;
// nothing else is changed, and out of the editor nothing is drawn for them.
TEST_F(RaceFrameTest, TheEditorsSelectionIsDrawnInBrightLines) {
    const glm::vec3 piece(controls->drawn().pieces[0]->modelMatrix[3]);
    EditorCamera camera(piece + glm::vec3(0.0f, 15.0f, 40.0f), 3.14159f, -std::atan(15.0f / 40.0f));
    update();
    const auto cyan = [](const unsigned char* p) { return p[0] < 110 && p[1] > 210 && p[2] > 210; };
    const auto yellow = [](const unsigned char* p) { return p[0] > 210 && p[1] > 170 && p[2] < 110; };
    struct Case {
        const char* what;
        bool rings;
        std::uint32_t index;
        bool outlined;
        bool joinShown;
    };
    const Case cases[] = {{"piece 0", false, 0, true, true},
                          {"ring 0", true, 0, true, false},
                          {"no such piece", false, 9999, false, false}};
    controls->editor().selectedPiece = 9999;
    render();
    const Picture none = readScenePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls->editor().selectRings = c.rings;
        (c.rings ? controls->editor().selectedRing : controls->editor().selectedPiece) = c.index;
        render();
        const Picture selected = readScenePicture();
        const std::vector<bool> changed = differing(selected, none);
        int added = 0, addedCyan = 0, addedYellow = 0;
        // Between the editor's help line at the bottom and its status lines at the top,
        // which name the selection and so change with it.
        for (int y = 40; y < selected.height - 160; ++y)
            for (int x = 0; x < selected.width; ++x) {
                if (!changed[static_cast<size_t>(y) * selected.width + x]) continue;
                ++added;
                addedCyan += cyan(selected.at(x, y)) ? 1 : 0;
                addedYellow += yellow(selected.at(x, y)) ? 1 : 0;
            }
        if (c.outlined) {
            // (A ring is drawn small enough to stay clear of the floor and rails.)
            EXPECT_GT(added, 250) << "the selection is hardly drawn";
            EXPECT_GT(addedCyan, 250) << "the selection is hardly drawn in its colour";
            EXPECT_GT(addedCyan + addedYellow, added * 8 / 10) << "what changed is not in the outlines' colours";
            if (c.joinShown) {
                EXPECT_GT(addedYellow, 300) << "where J joins the next piece is not shown";
            } else {
                EXPECT_EQ(addedYellow, 0);
            }
        } else {
            EXPECT_EQ(added, 0);
        }
        keepIfFailed(selected, "selection");
    }
    controls->editor().selectRings = false;
    controls->editor().selectedPiece = 0;
    controls->editor().editMode = false;
    render();
    EXPECT_EQ(readScenePicture().share(0, 0, none.width, none.height, cyan), 0.0);
}

// G chooses what J adds: the yellow preview takes that kind's shape, also for a kind the
// course holds no piece of.
TEST_F(RaceFrameTest, TheJoinPreviewFollowsTheChosenKind) {
    const Course shipped = controls->course();
    Course lone = shipped;
    lone.pieces = {{PieceKind::Straight, shipped.pieces.at(0).placement}};
    controls->replaceCourse(lone);
    {
        const glm::vec3 piece(controls->drawn().pieces.at(0)->modelMatrix[3]);
        EditorCamera camera(piece + glm::vec3(0.0f, 15.0f, 40.0f), 3.14159f, -std::atan(15.0f / 40.0f));
        update();
        const auto yellow = [](const unsigned char* p) { return p[0] > 210 && p[1] > 170 && p[2] < 110; };
        PieceKind& joinKind = controls->editorTools().joinKind;
        std::vector<std::vector<bool>> shapes;
        for (const PieceKindInfo& kind : pieceKinds) {
            SCOPED_TRACE(kind.keyword);
            joinKind = kind.kind;
            controls->editor().bobDown = false;
            render();
            const Picture picture = readScenePicture();
            std::vector<bool> shape(static_cast<size_t>(picture.width) * picture.height);
            int count = 0;
            // Clear of the editor's text, which names the kind too.
            for (int y = 40; y < picture.height - 160; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const bool on = yellow(picture.at(x, y));
                    shape[static_cast<size_t>(y) * picture.width + x] = on;
                    count += on ? 1 : 0;
                }
            EXPECT_GT(count, 300) << "no preview of the chosen kind";
            for (const std::vector<bool>& other : shapes) EXPECT_NE(shape, other) << "two kinds previewed alike";
            shapes.push_back(std::move(shape));
            keepIfFailed(picture, std::string("join-preview-") + kind.keyword);
        }
        joinKind = PieceKind::Straight;
    }
    controls->replaceCourse(shipped);
}

// Pieces far out of view cost no triangle, with F8's culling off as by default, and the
// statistics still count them as drawn.
TEST_F(RaceFrameTest, PiecesOutOfSightSendNothingWhateverTheCullingSwitch) {
    const Course shipped = controls->course();
    Course farther = shipped;
    for (int i = 0; i < 40; ++i) {
        farther.pieces.push_back({PieceKind::Straight, glm::translate(glm::mat4(1.0f), glm::vec3(400.0f + 14.0f * i, 30.0f, 400.0f))});
    }
    ASSERT_FALSE(controls->switches().frustumCulling);
    GLuint primitives[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        controls->replaceCourse(i == 0 ? shipped : farther);
        controls->startRace(true);
        update();
        particleRenderer->pool.particleCount = 0;  // the trail is random; so is the glow it adds
        primitives[i] = primitivesOf([this] { render(); });
        EXPECT_EQ(raceFrame->culledCount, 0);
    }
    EXPECT_EQ(controls->drawn().pieces.size(), shipped.pieces.size() + 40);
    EXPECT_EQ(primitives[1], primitives[0]);
    controls->replaceCourse(shipped);
}

TEST_F(RaceFrameTest, WireframeDrawsTheSceneAsLinesButTheCompositeFilled) {
    frame();
    const Picture filledScene = readScenePicture();
    controls->switches().wireframe = true;
    render();
    const Picture wireScene = readScenePicture();
    const Picture wireWindow = readWindowPicture();
    const int w = windowWidth, h = windowHeight;
    // Filled, the sky covers every pixel; as lines, most of the target keeps its clear colour.
    EXPECT_LT(filledScene.share(0, 0, w, h, black), 0.01);
    keepIfFailed(filledScene, "filled");
    EXPECT_GT(wireScene.share(0, 0, w, h, black), 0.5);
    EXPECT_EQ(polygonMode(), GL_FILL);

    // Every line in the picture reaches the window: the composite quad was filled,
    // not just its border and diagonal.
    int lines = 0, lost = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = wireScene.at(x, y);
            if (std::max({p[0], p[1], p[2]}) < 40) continue;
            ++lines;
            if (black(wireWindow.at(x, y))) ++lost;
        }
    EXPECT_GT(lines, w * h / 200);
    EXPECT_LT(lost, lines / 100) << lost << " of " << lines << " line pixels missing from the window";
    keepIfFailed(wireWindow, "wireframe");
}

// A ring glows: a few pixels outside its edge the window is clearly brighter with
// the ring than without it, though the sharp picture there is the same.
TEST_F(RaceFrameTest, ARingCastsAVisibleHaloBeyondItsEdge) {
    const glm::vec3 ring(controls->drawn().rings[0]->modelMatrix[3]);
    EditorCamera camera(ring + glm::vec3(0.0f, 4.0f, 6.0f), 3.14159f, -0.55f);
    update();
    render();
    const Picture scene = readScenePicture(), window = readWindowPicture();
    myCollision->rules.collectedRings = {0};
    render();
    const Picture sceneWithout = readScenePicture(), windowWithout = readWindowPicture();

    const std::vector<bool> ringPixels = differing(scene, sceneWithout);
    const auto ringCount = std::count(ringPixels.begin(), ringPixels.end(), true);
    ASSERT_GT(ringCount, 2000) << "the ring is not in view";
    const auto halo = band(ringPixels, windowWidth, windowHeight, 3, 5);
    ASSERT_GT(halo.size(), 500u);
    double added = 0.0;
    for (const auto& [x, y] : halo) {
        EXPECT_EQ(scene.luminance(x, y, 0), sceneWithout.luminance(x, y, 0)) << "band pixel on the ring";
        added += window.luminance(x, y, 0) - windowWithout.luminance(x, y, 0);
    }
    added /= static_cast<double>(halo.size());
    std::printf("ring halo 3 to 5 pixels out: +%.1f of 255 over %zu pixels\n", added, halo.size());
    EXPECT_GT(added, 12.0);
    keepIfFailed(window, "halo");
}

// The blur shades only the tiles near something glowing. Everywhere else the
// full blur would only have spread black, so the frame must not change by a
// single bit: seen from the start with the trail about the marble, from above
// a ring close by, and with the marble filling the view.
TEST_F(RaceFrameTest, BlurringOnlyNearTheGlowGivesTheSameFrameToTheBit) {
    static int shadedTiles = -1;
    game->game().listenToPasses([&](const char* pass) {
        if (std::string(pass) == "particles") shadedTiles = gaussBlur->glowTiles.markedTiles(GlowTiles::passes - 1);
    });
    const glm::vec3 ring(controls->drawn().rings[0]->modelMatrix[3]);
    const glm::vec3 marble(murble->modelMatrix[3]);
    const struct {
        const char* name;
        bool editor;
        glm::vec3 eye;
        float pitch;
        bool whole;  // the whole window is near something glowing
    } views[] = {
        {"chase camera", false, {}, 0.0f, false},
        {"over a ring", true, ring + glm::vec3(0.0f, 4.0f, 6.0f), -0.55f, false},
        {"eye inside the marble", true, marble + glm::vec3(0.0f, 2.0f, 0.0f), 0.0f, true},
    };
    for (int i = 0; i < 300; ++i) particleRenderer->simulate(1.0f / 60.0f, marble);
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        std::unique_ptr<EditorCamera> camera;
        if (view.editor) camera = std::make_unique<EditorCamera>(view.eye, 3.14159f, view.pitch);
        update();
        if (view.whole) {
            murble->modelMatrix = glm::translate(glm::mat4(1.0f), view.eye);
            murble->update(0.0f);
        }
        // Two bright sparks of their own out in the open, well away from the marble.
        ParticlePool& pool = particleRenderer->pool;
        const glm::vec3 forward = glm::normalize(controls->camera().center - controls->camera().eye);
        const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
        for (float side : {-2.5f, 2.5f}) {
            const glm::vec3 at = controls->camera().eye + 9.0f * forward + side * right;
            const float packed[4] = {at.x, at.y, at.z, 0.3f};
            std::copy(packed, packed + 4, pool.positionSizeData.begin() + 4 * pool.particleCount);
            const unsigned char yellow[4] = {255, 230, 80, 255};
            std::copy(yellow, yellow + 4, pool.colourData.begin() + 4 * pool.particleCount);
            ++pool.particleCount;
        }
        gaussBlur->shadeEverywhere = true;
        render();
        const Picture everywhere = readWindowPicture();
        gaussBlur->shadeEverywhere = false;
        shadedTiles = -1;
        render();
        const Picture tiled = readWindowPicture();
        if (view.whole) {
            EXPECT_EQ(shadedTiles, gaussBlur->glowTiles.tileCount());
        } else {
            EXPECT_GT(shadedTiles, 0);
            EXPECT_LT(shadedTiles, gaussBlur->glowTiles.tileCount() * 9 / 10) << "nearly the whole window shaded";
        }
        const std::vector<bool> changed = differing(everywhere, tiled);
        EXPECT_EQ(std::count(changed.begin(), changed.end(), true), 0);
        keepIfFailed(tiled, "tiled-blur");
    }
    game->game().listenToPasses(nullptr);
}

// The tiles are grown by the blur's reach: a glowing block blurred over the
// whole window lights nothing farther away than that. The glow image is
// opaque all over, so the blend onto black keeps the kernel's colour as it is.
// Whatever blending the particles left behind, the blur is the same.
TEST_F(RaceFrameTest, TheBlurReachesNoFartherThanItsTilesAreGrown) {
    const int width = gaussBlur->width, height = gaussBlur->height;
    const int x0 = 400, y0 = 300, side = 40;
    std::vector<unsigned char> source(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < source.size(); i += 4) source[i] = 255;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) std::fill_n(&source[(static_cast<size_t>(y) * width + x) * 4], 3, 255);
    glBindTexture(GL_TEXTURE_2D, gaussBlur->blurSourceTexture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, source.data());
    const auto blurred = [&](bool blendingBefore) {
        if (blendingBefore) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        gaussBlur->shadeEverywhere = true;
        gaussBlur->blur(*gaussProgram);
        gaussBlur->shadeEverywhere = false;
        glEnable(GL_BLEND);
        Picture picture{std::vector<unsigned char>(source.size()), width, height};
        glBindTexture(GL_TEXTURE_2D, gaussBlur->pingPongTexture(1));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        return picture;
    };
    const Picture withBlending = blurred(true), withoutBlending = blurred(false);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(withBlending.rgba == withoutBlending.rgba) << "the blur follows the blending left switched";

    int across = 0, upDown = 0;  // farthest lit texel outside the block
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = withBlending.at(x, y);
            if (!p[0] && !p[1] && !p[2]) continue;
            across = std::max({across, x0 - x, x - (x0 + side - 1)});
            upDown = std::max({upDown, y0 - y, y - (y0 + side - 1)});
        }
    EXPECT_LE(across, 2 * GaussBlur::acrossReach);
    EXPECT_LE(upDown, GaussBlur::upDownReach);
    // And it does reach out that far, within the last taps' rounding.
    EXPECT_GE(across, 2 * GaussBlur::acrossReach - 3);
    EXPECT_GE(upDown, GaussBlur::upDownReach - 1);
}

// Wood, sky and text feed nothing to the glow: with the rings collected, the marble and
// the sparks gone and the lamps drawing nothing, the glow image stays black.
TEST_F(RaceFrameTest, WoodSkyAndTextAddNoGlow) {
    controls->switches().showStats = true;  // more text
    update();
    myCollision->rules.collectedRings.clear();
    for (std::size_t i = 0; i < controls->drawn().rings.size(); ++i) myCollision->rules.collectedRings.push_back(static_cast<int>(i));
    murble->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1000.0f, 0.0f));
    murble->update(0.0f);
    const int sparks = particleRenderer->pool.particleCount;
    particleRenderer->pool.particleCount = 0;
    const GLsizei lampIndices = light->mesh.indexCount;
    light->mesh.indexCount = 0;
    render();
    light->mesh.indexCount = lampIndices;
    particleRenderer->pool.particleCount = sparks;

    Picture glow{std::vector<unsigned char>(static_cast<size_t>(gaussBlur->width) * gaussBlur->height * 4),
                 gaussBlur->width, gaussBlur->height};
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gaussBlur->blurSourceTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, glow.rgba.data());
    const Picture scene = readScenePicture();
    EXPECT_LT(scene.share(0, 0, windowWidth, windowHeight, skyBlue), 0.9) << "nothing but sky in view";
    EXPECT_EQ(glow.share(0, 0, windowWidth, windowHeight, [](const unsigned char* p) { return !black(p); }), 0.0);
    keepIfFailed(glow, "glow-source");
}

// A 1 x 1 texture of one colour.
// Stand-in pictures of one colour each, read from files as the marble's own are.
class SolidPictures {
public:
    SolidPictures() {
        char pattern[] = "/tmp/zorvel-solid-XXXXXX";
        if (mkdtemp(pattern) != nullptr) folder = pattern;
    }
    ~SolidPictures() {
        for (const std::string& path : paths) std::remove(path.c_str());
        if (!folder.empty()) rmdir(folder.c_str());
    }
    std::shared_ptr<Texture> make(unsigned char r, unsigned char g, unsigned char b) {
        const std::string path = folder + "/" + std::to_string(paths.size()) + ".png";
        paths.push_back(path);
        EXPECT_TRUE(!folder.empty() && test::writePng(path, {r, g, b, 255}, 1, 1)) << path;
        return std::make_shared<Texture>(path, textures, pelk::testConsole());
    }

private:
    // Not the game's: these pictures are the test's, listed for no filter key.
    TextureRegistry textures;
    std::string folder;
    std::vector<std::string> paths;
};

// The marble's body drawn with stand-in pictures: its colour must come from its own
// picture, its shading from its own normal map, its lamp from above. The marble hangs
// in the open (no shadow) and is seen level from the side.
TEST_F(RaceFrameTest, TheMarbleShowsItsOwnPicturesLitByItsLampAbove) {
    const glm::vec3 at(60.0f, 100.0f, 60.0f);
    EditorCamera camera(at + glm::vec3(0.0f, 0.0f, 4.0f), 3.14159f, 0.0f);
    update();
    murble->modelMatrix = glm::translate(glm::mat4(1.0f), at);
    murble->update(0.0f);
    SolidPictures solid;
    const auto red = solid.make(255, 0, 0), green = solid.make(0, 255, 0), white = solid.make(255, 255, 255);
    // Tangent-space normals straight out, and tilted well towards +u.
    const auto flat = solid.make(128, 128, 255), tilted = solid.make(230, 128, 204);
    const std::shared_ptr<Texture> ownPicture = murble->diffuseTexture, ownNormals = murble->normalTexture;
    const auto drawWith = [&](const std::shared_ptr<Texture>& picture, const std::shared_ptr<Texture>& normals) {
        murble->diffuseTexture = picture;
        murble->normalTexture = normals;
        render();
        murble->diffuseTexture = ownPicture;
        murble->normalTexture = ownNormals;
        return readScenePicture();
    };
    const Picture inRed = drawWith(red, flat), inGreen = drawWith(green, flat);
    const Picture inWhite = drawWith(white, flat), bumped = drawWith(white, tilted);

    // The body: where its picture shows.
    const std::vector<bool> body = differing(inRed, inGreen);
    const glm::vec2 centre = project(at);
    int pixels = 0, reddish = 0, greenish = 0, shadingChanged = 0;
    double top = 0.0, bottom = 0.0;
    int topCount = 0, bottomCount = 0;
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            if (!body[static_cast<size_t>(y) * windowWidth + x]) continue;
            ++pixels;
            const unsigned char *r = inRed.at(x, y), *g = inGreen.at(x, y);
            reddish += r[0] > r[1] + 40 && r[0] > r[2] + 40;
            greenish += g[1] > g[0] + 40 && g[1] > g[2] + 40;
            shadingChanged += std::abs(inWhite.luminance(x, y, 0) - bumped.luminance(x, y, 0)) > 8.0;
            if (y > centre.y + 10) top += inWhite.luminance(x, y, 0), ++topCount;
            if (y < centre.y - 10) bottom += inWhite.luminance(x, y, 0), ++bottomCount;
        }
    ASSERT_GT(pixels, 3000) << "the marble's picture shows nowhere";
    ASSERT_GT(topCount, 500);
    ASSERT_GT(bottomCount, 500);
    EXPECT_GT(reddish, pixels * 9 / 10) << "the marble's picture is not what colours it";
    EXPECT_GT(greenish, pixels * 9 / 10) << "the marble's picture is not what colours it";
    EXPECT_GT(shadingChanged, pixels / 4) << "the marble's normal map does not bend its light";
    EXPECT_GT(top / topCount, bottom / bottomCount + 60.0) << "the lamp does not light the marble from above";
    keepIfFailed(inWhite, "marble-lit");
}

// Sparks put where the chase camera sees them: one in the open, one right behind the
// marble. Both show as camera-facing squares of their size, in their colour, the one
// behind the marble too (particles are hidden only by each other).
TEST_F(RaceFrameTest, TrailSparksShowFacingTheCameraEvenBehindTheMarble) {
    update();
    const glm::vec3 eye = controls->camera().eye, marble(murble->modelMatrix[3]);
    const glm::vec3 forward = glm::normalize(controls->camera().center - eye);
    const glm::vec3 right = glm::normalize(glm::cross(forward, glm::vec3(0.0f, 1.0f, 0.0f)));
    const float size = 0.5f;
    const struct {
        const char* name;
        glm::vec3 position;
    } sparks[] = {
        {"in the open", eye + 6.0f * forward + 1.5f * right},
        {"behind the marble", eye + (glm::length(marble - eye) + 3.0f) * glm::normalize(marble - eye)},
    };
    ParticlePool& pool = particleRenderer->pool;
    const int savedCount = pool.particleCount;
    pool.particleCount = 0;
    for (const auto& spark : sparks) {
        const float packed[4] = {spark.position.x, spark.position.y, spark.position.z, size};
        std::copy(packed, packed + 4, pool.positionSizeData.begin() + 4 * pool.particleCount);
        const unsigned char magenta[4] = {255, 0, 255, 255};
        std::copy(magenta, magenta + 4, pool.colourData.begin() + 4 * pool.particleCount);
        ++pool.particleCount;
    }
    render();
    const Picture withSparks = readScenePicture();
    pool.particleCount = 0;
    render();
    const Picture without = readScenePicture();
    pool.particleCount = savedCount;

    for (const auto& spark : sparks) {
        SCOPED_TRACE(spark.name);
        const glm::vec2 c = project(spark.position);
        // Half the sprite's width in pixels at its distance along the view axis.
        const float depth = glm::dot(spark.position - eye, forward);
        const int half = static_cast<int>(0.5f * size * frameView->projection[1][1] * 0.5f * windowHeight / depth);
        ASSERT_GT(half, 6);
        const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
        // The inner half of the square: brighter in red and blue, not in green.
        int changed = 0, count = 0;
        for (int y = cy - half / 2; y <= cy + half / 2; ++y)
            for (int x = cx - half / 2; x <= cx + half / 2; ++x) {
                const unsigned char *p = withSparks.at(x, y), *q = without.at(x, y);
                changed += p[0] + p[2] > q[0] + q[2] + 40 && p[1] <= q[1] + 8;
                ++count;
            }
        EXPECT_GT(changed, count * 3 / 4) << "no spark at " << cx << "," << cy << " (" << half << " px)";
        // Nothing three sizes away.
        EXPECT_EQ(withSparks.share(cx + 3 * half, cy - half, cx + 5 * half, cy + half,
                                   [&](const unsigned char* p) { return p[0] > 250 && p[1] < 5 && p[2] > 250; }),
                  0.0);
    }
    keepIfFailed(withSparks, "sparks");
}

// ---------------------------------------------------------------- frame update

// A benchmark given to the game hears every phase of the update, the simulation's own
// included, and every pass of the race frame, in order; once it lets go, nothing more.
TEST_F(RaceFrameTest, AListenerGivenToTheGameHearsEachPassOfTheFrameInOrder) {
    frame();
    std::vector<std::string> heard;
    game->game().listenToPasses([&heard](const char* pass) {
        if (std::string(pass).rfind("event ", 0) != 0) heard.emplace_back(pass);
    });
    frame();
    game->game().listenToPasses(nullptr);
    const std::vector<std::string> passes = {
        "controls", "physics", "race rules", "course generation", "player courses", "ghost", "author ghost",
        "sound", "trail and camera", "shadow", "clear", "text", "marble", "rings", "pieces", "sky", "particles",
        "blur", "composite"};
    EXPECT_EQ(heard, passes);
    heard.clear();
    frame();
    EXPECT_TRUE(heard.empty()) << heard.size() << " passes heard after letting go";
}

TEST_F(RaceFrameTest, UpdatePublishesTheControllersCameraAndPlacesTheFrustumUpright) {
    const struct {
        const char* name;
        bool editor;
    } cases[] = {{"chase camera", false}, {"editor camera pitched down", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<EditorCamera> camera;
        if (c.editor) camera = std::make_unique<EditorCamera>(glm::vec3(3.0f, 70.0f, 40.0f), 2.5f, -0.7f);
        for (int i = 0; i < 2; ++i) {
            // Marked beforehand, so that only the update can have put the camera there.
            FrameView& drawnFrom = const_cast<FrameView&>(*frameView);
            drawnFrom.view = glm::mat4(5.0f);
            drawnFrom.projection = glm::mat4(7.0f);
            game->update(1.0 / 60.0);
            EXPECT_EQ(frameView->view, controls->camera().view);
            EXPECT_EQ(frameView->projection, controls->camera().projection);
            EXPECT_EQ(viewFrustum->cameraPosition, controls->camera().eye);
            const glm::vec3 back = glm::normalize(controls->camera().eye - controls->camera().center);
            EXPECT_NEAR(glm::length(viewFrustum->axisZ - back), 0.0f, 1e-5f);
            // Up is (0, 1, 0) whatever the pitch: the right axis stays level.
            EXPECT_NEAR(viewFrustum->axisX.y, 0.0f, 1e-6f);
            EXPECT_NEAR(glm::length(viewFrustum->axisX), 1.0f, 1e-5f);
        }
    }
}

TEST_F(RaceFrameTest, TheCirclingLightTurnsOnceInEighteenSecondsOnARadiusOfFour) {
    const struct {
        const char* name;
        int frames;
        double seconds;  // each
        float angle, x, z;
    } cases[] = {
        {"no time", 1, 0.0, 0.0f, 4.0f, 0.0f},
        {"a quarter turn in 4.5 s", 9, 0.5, 90.0f, 0.0f, 4.0f},
        {"half a turn in one long frame", 1, 9.0, 180.0f, -4.0f, 0.0f},
        {"one turn in 18 s", 36, 0.5, 360.0f, 4.0f, 0.0f},
        {"one and a half turns, never wrapped", 54, 0.5, 540.0f, -4.0f, 0.0f},
    };
    test::parkMarble(*physicsWorld, glm::vec3(60.0f, 100.0f, 60.0f));  // far from the rings: the race goes on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rotationPosition->angle = 0.0f;
        for (int i = 0; i < c.frames; ++i) game->update(c.seconds);
        EXPECT_FLOAT_EQ(rotationPosition->angle, c.angle);
        EXPECT_NEAR(rotationPosition->x, c.x, 1e-4f);
        EXPECT_NEAR(rotationPosition->z, c.z, 1e-4f);
    }
    EXPECT_EQ(myCollision->rules.state, GameState::Playing);
}

// A marble falling freely from rest shows how much simulated time one frame covered.
// A frame races a quarter of a second at most: 15 sub-steps.
TEST_F(RaceFrameTest, ASlowFrameAdvancesTheSimulationByAQuarterSecondAtMost) {
    const struct {
        double seconds;
        int subSteps;
    } frames[] = {{0.1, 6}, {0.25, 15}, {0.5, 15}, {3.0, 15}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(std::to_string(frame.seconds) + " s frame");
        const glm::vec3 start(60.0f, 100.0f, 60.0f);
        test::parkMarble(*physicsWorld, start);
        game->update(frame.seconds);

        const double step = 1.0 / 60.0;
        const double k = frame.subSteps;
        const btRigidBody* body = physicsWorld->marbleBody;
        EXPECT_NEAR(body->getLinearVelocity().y(), -10.0 * k * step, 1e-4);
        // Semi-implicit Euler: the k-th step falls k g h^2.
        EXPECT_NEAR(body->getWorldTransform().getOrigin().y(), start.y - 10.0 * step * step * k * (k + 1) / 2, 1e-4);
        EXPECT_EQ(murble->modelMatrix, physicsWorld->getMarbleModelMatrix());
    }
}

}  // namespace
}  // namespace pelk
