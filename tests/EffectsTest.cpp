// Shadow map, blur target, sky box, text and particles against a real GL context,
// run in the staged data tree.
#include "effects/GaussBlur.h"
#include "effects/ParticleRenderer.h"
#include "effects/ShadowMap.h"
#include "effects/SkyBox.h"
#include "effects/TextRenderer.h"
#include "platform/WindowSize.h"
#include "scene/SceneAssets.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <FreeImage.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelk {
namespace {

// Runs the effect classes on a real context and judges them by what GL reports afterwards:
// bindings and switches, buffer contents, uniforms and pixels read back. The fixtures share that
// context, so each one's TearDown calls resetGlState before the next test starts. RenderTarget
// catches drawing for pixel checks, and SquareCaster stands in for a scene object in the shadow
// pass. Many tests first set GL state to the opposite of what they expect, so that a match can
// only come from the code under test. The one case that ends the game runs it as a child process
// instead.
GLint glInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Tests share one context: put back what the passes under test switch.
void resetGlState() {
    // Apart from the viewport these are the values a new GL context starts with. The depth
    // function is not in the list, so a test that changes it has to put it back itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1680, 1050);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

// glm stores matrices by column, so the first index is the column, and a failure message names the
// column before the row. The tolerance is absolute and applies to single elements.
void expectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1e-5f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], tolerance) << "[" << c << "][" << r << "]";
}

// An offscreen colour + depth target for pixel checks.
class RenderTarget {
public:
    // Leaves its framebuffer bound and the viewport set to its own size, so whatever is drawn
    // after construction lands here without further setup. Passing nullptr as pixels only reserves
    // storage; the contents are undefined until the test clears them.
    RenderTarget(int targetWidth, int targetHeight) : width(targetWidth), height(targetHeight) {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        glViewport(0, 0, width, height);
    }
    // A target is a local of the test body, so this runs before the fixture's TearDown, while the
    // context still exists. Binding framebuffer 0 first means nothing is left drawing into the
    // deleted attachments.
    ~RenderTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
    }
    // Returns rows from the bottom up, four bytes per pixel, so pixel (x, y) starts at (y * width
    // + x) * 4. Only the read binding is changed; drawing continues to go where it went before.
    std::vector<unsigned char> read() const {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    int width, height;
    GLuint colour = 0, depth = 0, framebuffer = 0;
};

// ---------------------------------------------------------------- shadow map

// A flat square in its own xz plane, wound to face up (+y) or down.
class SquareCaster : public scene::SceneObject {
public:
    // The two index lists hold the same triangles with opposite winding. For the first upward one,
    // corners 0, 2, 1 give the edges (10, 0, 10) and (10, 0, 0), whose cross product is (0, 100,
    // 0), so its front faces +y. Back-face culling then depends on facingUp alone.
    SquareCaster(const glm::mat4& model, bool facingUp) : SceneObject(model) {
        const float corners[12] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
        const GLushort up[6] = {0, 2, 1, 0, 3, 2};
        const GLushort down[6] = {0, 1, 2, 0, 2, 3};
        glGenBuffers(1, &positionBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glGenBuffers(1, &indexBuffer);
        // The element array binding belongs to the bound vertex array object, so the indices are
        // uploaded through GL_ARRAY_BUFFER to leave that state alone. A buffer filled this way can
        // still be bound as an index buffer later, as drawDepth does.
        glBindBuffer(GL_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof up, facingUp ? up : down, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~SquareCaster() override {
        glDeleteBuffers(1, &positionBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    // Movement and normal drawing are empty because the tests only send this object through the
    // depth pass.
    void update(float) override {}
    void draw() override {}
    float boundingRadius() const override { return radius; }
    // Records the framebuffer, viewport and matrix at the moment of the call, since the pass puts
    // the first two back before it returns and a test could not see them afterwards. It relies on
    // the caller having made the depth program current and bound a vertex array, and feeds
    // positions through attribute 0.
    void drawDepth() override {
        GLint program = glInt(GL_CURRENT_PROGRAM);
        seenFramebuffer = glInt(GL_FRAMEBUFFER_BINDING);
        glGetIntegerv(GL_VIEWPORT, seenViewport);
        glGetUniformfv(program, glGetUniformLocation(program, "depthMVP"), glm::value_ptr(seenDepthMvp));
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glDisableVertexAttribArray(0);
        ++depthDraws;
    }

    GLuint positionBuffer = 0, indexBuffer = 0;
    float radius = -1.0f;  // unknown unless a test says
    int depthDraws = 0;
    // Starts at -1 because 0 is a real answer, the window's framebuffer; a caster that was not
    // drawn can thus be told from one drawn into the wrong place.
    GLint seenFramebuffer = -1;
    GLint seenViewport[4] = {0, 0, 0, 0};
    // Starts as a zero matrix, so a uniform that was not read cannot pass for an identity matrix.
    glm::mat4 seenDepthMvp{0.0f};
};

class ShadowMapTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
    }
    void TearDown() override { resetGlState(); }
    // A size other than the default, to see that the pass restores the window's viewport.
    const WindowSize window{640, 480};
};

TEST_F(ShadowMapTest, LightMatricesAreTheFixedOrthographicLight) {
    const glm::mat4 p = ShadowMap::lightProjection();
    // An orthographic scale is 2 / extent, so 0.02 means a box 100 units wide and high, 50 to each
    // side. In z, -1/60 is -2 / 120 and the offset of -1 puts the near plane at 0, so the box
    // reaches from 0 to 120 units in front of the eye.
    EXPECT_FLOAT_EQ(p[0][0], 0.02f);
    EXPECT_FLOAT_EQ(p[1][1], 0.02f);
    EXPECT_FLOAT_EQ(p[2][2], -1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p[3][2], -1.0f);
    EXPECT_FLOAT_EQ(p[3][3], 1.0f);

    // Geometry of bias x projection x view: the eye sits on the near plane in the
    // middle of the map; the light's side axis is (1, 0, -1)/sqrt 2.
    const glm::mat4 biasVP = ShadowMap::biasMatrix() * p * ShadowMap::lightView();
    // forward looks from the eye to the origin; side is horizontal and perpendicular to it, and
    // the cross product completes the frame. The cases below are steps along these axes from the
    // eye, so their results can be worked out by hand.
    const glm::vec3 eye(1.0f, 120.0f, 1.0f);
    const glm::vec3 forward = glm::normalize(-eye);
    const glm::vec3 side = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f));
    const glm::vec3 up = glm::cross(side, forward);
    struct Case {
        glm::vec3 point;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {eye, {0.5f, 0.5f, 0.0f}},
        {eye + 60.0f * forward, {0.5f, 0.5f, 0.5f}},
        {eye + 120.0f * forward, {0.5f, 0.5f, 1.0f}},
        {eye + 25.0f * side, {0.75f, 0.5f, 0.0f}},
        {eye - 50.0f * up + 30.0f * forward, {0.5f, 0.0f, 0.25f}},
    };
    // Tracing two cases: 25 units along side gives clip x = 25 * 0.02 = 0.5, which the bias turns
    // into 0.5 * 0.5 + 0.5 = 0.75. Going 30 units forward gives clip z = 30 / 60 - 1 = -0.5, which
    // becomes 0.25.
    for (const Case& c : cases) {
        const glm::vec4 mapped = biasVP * glm::vec4(c.point, 1.0f);
        EXPECT_NEAR(mapped.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(mapped.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(mapped.z, c.expected.z, 1e-4f);
        // An orthographic light leaves w at 1, so the biased coordinates can be used without a
        // perspective divide.
        EXPECT_FLOAT_EQ(mapped.w, 1.0f);
    }
}

TEST_F(ShadowMapTest, EmptyPassLeavesTheDocumentedState) {
    ShadowMap shadow(window);
    EXPECT_EQ(shadow.viewportWidth, 640);
    EXPECT_EQ(shadow.viewportHeight, 480);
    // glGetUniformLocation returns -1 when the linked program has no active uniform of that name.
    EXPECT_NE(shadow.depthMvpLocation, -1);
    // Until the first depth pass the bias matrix is the identity; the pass fills it in, as the end
    // of this test checks.
    expectMatrixNear(shadow.depthBiasVP, glm::mat4(1.0f));

    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, shadow.depthTexture());
    GLint compareMode = 0, width = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compareMode);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    // With this mode a shadow sampler returns the result of a depth comparison instead of the
    // stored depth.
    EXPECT_EQ(compareMode, GL_COMPARE_REF_TO_TEXTURE);
    EXPECT_EQ(width, 2048);

    // Culling is set to the opposite of what the pass should leave, so that the checks for enabled
    // and GL_BACK below cannot pass on leftover state.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    shadow.renderDepthPass({});

    EXPECT_EQ(glInt(GL_FRAMEBUFFER_BINDING), 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(glInt(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);
    // The pass leaves its own program current, so whoever draws next has to select a program
    // first.
    EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), static_cast<GLint>(shadow.depthProgram->programHandle()));
    expectMatrixNear(shadow.depthBiasVP,
                     ShadowMap::biasMatrix() * ShadowMap::lightProjection() * ShadowMap::lightView());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Only casters whose bounding sphere meets the light's box are drawn: a course reaching
// far out costs nothing there. Positions are given in the light's clip coordinates.
TEST_F(ShadowMapTest, CastersOutsideTheLightsBoxAreNotDrawn) {
    ShadowMap shadow(window);
    // The inverse carries a chosen clip position back to the world, which lets the table say
    // directly how far a caster lies outside the box of -1 to 1.
    const glm::mat4 toWorld = glm::inverse(ShadowMap::lightProjection() * ShadowMap::lightView());
    struct Case {
        const char* what;
        glm::vec3 clip;  // of the caster's origin
        float radius;    // world units; negative: unknown
        bool drawn;
    };
    // One world unit is 0.02 of the box's half width.
    const Case cases[] = {
        {"inside", {-0.3f, 0.2f, 0.5f}, 7.1f, true},
        {"far out", {9.0f, 4.0f, 0.5f}, 7.1f, false},
        {"far out, size unknown", {9.0f, 4.0f, 0.5f}, -1.0f, true},
        {"3 units past the edge, reaching 5 in", {1.06f, 0.0f, 0.5f}, 5.0f, true},
        {"3 units past the edge, reaching 2", {1.06f, 0.0f, 0.5f}, 2.0f, false},
        {"past the other edge, reaching 2", {0.0f, -1.06f, 0.5f}, 2.0f, false},
        {"beyond the light's far plane", {0.0f, 0.0f, 1.5f}, 2.0f, false},
    };
    // At clip x = 1.06 the origin is 0.06 / 0.02 = 3 units outside. A radius of 5 reaches back to
    // 1.06 - 0.10 = 0.96, inside the box, while a radius of 2 only gets to 1.06 - 0.04 = 1.02. In
    // depth a unit is 1/60, so from 1.5 the same radius only gets back to about 1.47.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec4 world = toWorld * glm::vec4(c.clip, 1.0f);
        SquareCaster caster(glm::translate(glm::mat4(1.0f), glm::vec3(world) / world.w), true);
        caster.radius = c.radius;
        // The predicate and the pass are checked separately and must agree: a caster it rejects
        // gets no drawDepth call at all, and one of unknown size has to be drawn wherever it
        // stands.
        EXPECT_EQ(ShadowMap::reachesMap(caster.modelMatrix, c.radius), c.drawn);
        shadow.renderDepthPass({&caster});
        EXPECT_EQ(caster.depthDraws, c.drawn ? 1 : 0);
    }
    // A scaled caster reaches as far as its scale carries it.
    const glm::vec4 edge = toWorld * glm::vec4(1.06f, 0.0f, 0.5f, 1.0f);
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(edge) / edge.w);
    EXPECT_FALSE(ShadowMap::reachesMap(placed, 2.0f));
    // Doubling one axis turns a radius of 2 into 4, reaching 1.06 - 0.08 = 0.98. The stretch is
    // along world y, which has no part in the light's side axis, so the answer must allow for the
    // largest scale in any direction.
    EXPECT_TRUE(ShadowMap::reachesMap(glm::scale(placed, glm::vec3(1.0f, 2.0f, 1.0f)), 2.0f));
}

// Casters are drawn in order into the depth target with depthMVP = P V M; a square
// facing the light leaves its depth, one facing away is culled.
TEST_F(ShadowMapTest, CastersWriteTheirDepthFromTheLight) {
    ShadowMap shadow(window);
    SquareCaster facingUp(glm::translate(glm::mat4(1.0f), glm::vec3(-15.0f, 30.0f, 0.0f)), true);
    SquareCaster facingDown(glm::translate(glm::mat4(1.0f), glm::vec3(15.0f, 30.0f, 0.0f)), false);
    glEnable(GL_DEPTH_TEST);  // on from game setup
    shadow.renderDepthPass({&facingUp, &facingDown});
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const glm::mat4 lightVP = ShadowMap::lightProjection() * ShadowMap::lightView();
    for (SquareCaster* caster : {&facingUp, &facingDown}) {
        // Culling drops triangles, not calls, so the square facing away is also drawn once; its
        // absence shows only in the depth values read below.
        EXPECT_EQ(caster->depthDraws, 1);
        EXPECT_EQ(caster->seenFramebuffer, static_cast<GLint>(shadow.framebuffer()));
        EXPECT_EQ(caster->seenViewport[2], 2048);
        EXPECT_EQ(caster->seenViewport[3], 2048);
        expectMatrixNear(caster->seenDepthMvp, lightVP * caster->modelMatrix);
    }

    std::vector<float> depth(2048u * 2048u);
    glBindTexture(GL_TEXTURE_2D, shadow.depthTexture());
    // The comparison mode of the texture affects sampling in shaders only, so this returns the raw
    // depths.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // Maps a world point to its texel and returns the stored depth first, the expected one second.
    // For (-15, 30, 0) the side distance from the eye is -15 / sqrt 2, about -10.6, giving x = 0.5
    // - 0.106 = 0.394 and column 806. There is no range check, so the point must project inside
    // the map.
    auto depthAt = [&](const glm::vec3& world) {
        const glm::vec4 c = shadow.depthBiasVP * glm::vec4(world, 1.0f);
        const int x = static_cast<int>(c.x * 2048.0f);
        const int y = static_cast<int>(c.y * 2048.0f);
        return std::make_pair(depth[static_cast<size_t>(y) * 2048 + x], c.z);
    };
    const auto [upStored, upExpected] = depthAt(glm::vec3(-15.0f, 30.0f, 0.0f));
    // The tolerance of 1e-4 is 0.012 world units over the light's depth of 120.
    EXPECT_NEAR(upStored, upExpected, 1e-4f);
    // 1.0 is the cleared depth, the farthest value, so a culled square looks the same as a place
    // with no caster at all.
    EXPECT_FLOAT_EQ(depthAt(glm::vec3(15.0f, 30.0f, 0.0f)).first, 1.0f) << "a back face reached the map";
    EXPECT_FLOAT_EQ(depthAt(glm::vec3(0.0f, 30.0f, 30.0f)).first, 1.0f) << "empty space is not cleared";
}

// ---------------------------------------------------------------- blur

class GaussBlurTest : public test::GlTest {
protected:
    // The shader paths are relative, so the process must already be in the data tree when these
    // load. Both programs share a vertex shader and are released with the fixture, after TearDown
    // has unbound the current program.
    void SetUp() override {
        GlTest::SetUp();
        gauss = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/texture.vert", "PELK_Zorvel/Shader/gauss.frag");
        composite = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/texture.vert",
                                                    "PELK_Zorvel/Shader/texture.frag");
    }
    void TearDown() override { resetGlState(); }

    // Reads a square of RGBA pixels around (cx, cy) from a texture.
    static std::vector<unsigned char> readTexture(GLuint texture, int width, int height) {
        // glGetTexImage writes the whole of level 0, so width and height must be the texture's own
        // size; smaller values would make this buffer too short.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    const WindowSize size;
    std::unique_ptr<ShaderProgram> gauss;
    std::unique_ptr<ShaderProgram> composite;
};

TEST_F(GaussBlurTest, TargetsAreWindowSizedAndTheSceneTargetHasTwoOutputs) {
    GaussBlur blur(size, pelk::testConsole());
    EXPECT_EQ(blur.width, size.width);
    EXPECT_EQ(blur.height, size.height);
    for (GLuint texture : {blur.sceneTexture(), blur.blurSourceTexture(), blur.pingPongTexture(0), blur.pingPongTexture(1)}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint width = 0, height = 0, format = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
        EXPECT_EQ(format, GL_RGBA8);
    }
    for (GLuint framebuffer : {blur.sceneFramebuffer(), blur.pingPongFramebuffer(0), blur.pingPongFramebuffer(1)}) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, blur.sceneFramebuffer());
    GLint attached = 0;
    // Asks for the name of the object behind the second colour output. It has to be the texture
    // the blur reads from, so that glow written while drawing the scene reaches the blur without a
    // copy.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(blur.blurSourceTexture()));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GaussBlurTest, BlurAndCompositeLeaveTheDocumentedState) {
    GaussBlur blur(size, pelk::testConsole());
    blur.blur(*gauss);
    EXPECT_FALSE(blur.horizontal);
    EXPECT_EQ(glInt(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);

    glEnable(GL_BLEND);
    blur.composite(*composite);
    EXPECT_EQ(glInt(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), static_cast<GLint>(composite->programHandle()));
    // The composite ends with unit 1 active, and GL_TEXTURE_BINDING_2D reports the active unit
    // only, so the next check sees the blurred image on unit 1.
    EXPECT_EQ(glInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(blur.pingPongTexture(1)));
    EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glActiveTexture(GL_TEXTURE0);
}

// A white square of 2 half + 1 texels about (x, y) in an otherwise black glow
// image. The blur blends each pass onto black by its alpha: an opaque glow
// image shows the kernel's spread as it is.
void writeGlowSquare(const GaussBlur& blur, int x, int y, int half) {
    glBindFramebuffer(GL_FRAMEBUFFER, blur.sceneFramebuffer());
    glViewport(0, 0, blur.width, blur.height);
    // Selects the glow output alone, so the clears here leave the scene picture in attachment 0 as
    // it was. The choice is stored in the framebuffer object and remains after it is unbound.
    glDrawBuffer(GL_COLOR_ATTACHMENT1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear obeys the scissor box, so a second clear paints just the square without any shader
    // or geometry. With half = 4 the box runs from x - 4 to x + 4, nine texels each way.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x - half, y - half, 2 * half + 1, 2 * half + 1);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A bright square written to the glow output spreads in the blur, and the composite
// adds it to the picture only where it spread.
TEST_F(GaussBlurTest, GlowSpreadsAndIsAddedToThePicture) {
    GaussBlur blur(size, pelk::testConsole());
    const int w = blur.width, h = blur.height;
    const int cx = w / 2, cy = h / 2;

    glBindFramebuffer(GL_FRAMEBUFFER, blur.sceneFramebuffer());
    glViewport(0, 0, w, h);
    // Fills only the picture with a dark grey; 0.2 * 255 = 51 is the level the window checks below
    // compare with. The glow image is filled separately by writeGlowSquare.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    writeGlowSquare(blur, cx, cy, 4);

    blur.blur(*gauss);
    const std::vector<unsigned char> blurred = readTexture(blur.pingPongTexture(1), w, h);
    auto red = [&](const std::vector<unsigned char>& p, int x, int y) { return static_cast<int>(p[(static_cast<size_t>(y) * w + x) * 4]); };
    EXPECT_GT(red(blurred, cx, cy), 60);
    EXPECT_LT(red(blurred, cx, cy), 250) << "the square was not blurred";
    // The square ends 4 texels from its centre, so light at 8 across or 7 up must have come from
    // the blur. At 40 texels nothing may arrive, which bounds the halo.
    EXPECT_GT(red(blurred, cx + 8, cy), 0) << "no horizontal spread";
    EXPECT_GT(red(blurred, cx, cy + 7), 0) << "no vertical spread";
    EXPECT_EQ(red(blurred, cx + 40, cy), 0);
    EXPECT_EQ(red(blurred, cx, cy + 40), 0);

    // The composite goes to the window; read it back through a copy of framebuffer 0.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blur.composite(*composite);
    std::vector<unsigned char> window(static_cast<size_t>(w) * h * 4);
    // The composite was drawn to the window and no buffer swap has followed, so the picture is
    // still in the back buffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    glActiveTexture(GL_TEXTURE0);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_NEAR(red(window, cx + 40, cy), 51, 1) << "the picture away from the glow changed";
    EXPECT_NEAR(red(window, 5, 5), 51, 1);
    // At the centre the glow must lift the grey by more than 40 levels; the alpha check that
    // follows makes sure the blending leaves the window opaque.
    EXPECT_GT(red(window, cx, cy), 51 + 40);
    EXPECT_GT(red(window, cx + 8, cy), 51);
    EXPECT_EQ(window[(static_cast<size_t>(cy) * w + cx) * 4 + 3], 255);
}

// Two horizontal passes and one vertical: a single glowing texel spreads further
// across than up and down, and the spread is smooth (no texel skipped).
TEST_F(GaussBlurTest, ADotSpreadsFurtherAcrossThanUpAndDown) {
    GaussBlur blur(size, pelk::testConsole());
    const int w = blur.width, h = blur.height;
    const int cx = w / 2, cy = h / 2;
    // half = 1 lights a block of 3 by 3 texels. Its own spread is sqrt(2/3), about 0.8 texels, so
    // what is measured below is almost entirely the blur's.
    writeGlowSquare(blur, cx, cy, 1);

    blur.blur(*gauss);
    const std::vector<unsigned char> blurred = readTexture(blur.pingPongTexture(1), w, h);
    // Red summed over the column through cx (or the row through cy), and its spread.
    double across = 0.0, acrossWeight = 0.0, upDown = 0.0, upDownWeight = 0.0;
    int gaps = 0;
    // Collects the brightness-weighted mean of the squared distance along both axes. Two texels of
    // 100 at d = 3 and d = -3, for example, give 1800 / 200 = 9, a spread of 3 texels.
    for (int d = -30; d <= 30; ++d) {
        const double r = blurred[(static_cast<size_t>(cy) * w + cx + d) * 4];
        const double u = blurred[(static_cast<size_t>(cy + d) * w + cx) * 4];
        across += r * d * d;
        acrossWeight += r;
        upDown += u * d * d;
        upDownWeight += u;
        // Moving out from the centre the glow never rises again.
        if (d > 0) {
            // A comparison adds 0 or 1 to the count. The neighbour one step nearer the centre may
            // be darker by one level, which allows for rounding to 8 bits.
            gaps += r > blurred[(static_cast<size_t>(cy) * w + cx + d - 1) * 4] + 1;
            gaps += u > blurred[(static_cast<size_t>(cy + d - 1) * w + cx) * 4] + 1;
        }
    }
    // Both weights are divisors below, so a blur that came out black has to stop the test here.
    ASSERT_GT(acrossWeight, 0.0);
    ASSERT_GT(upDownWeight, 0.0);
    const double sigmaAcross = std::sqrt(across / acrossWeight), sigmaUpDown = std::sqrt(upDown / upDownWeight);
    // Variances add up when blurs are repeated, so two equal passes are sqrt 2, about 1.41 times,
    // as wide as one. The factor 1.2 leaves room for rounding and the cut-off kernel.
    EXPECT_GT(sigmaAcross, 1.2 * sigmaUpDown) << sigmaAcross << " across, " << sigmaUpDown << " up and down";
    EXPECT_GT(sigmaUpDown, 3.0) << "the halo is too narrow to see";
    EXPECT_EQ(gaps, 0);
}

// The failure path: an impossible window size leaves the scene target incomplete.
TEST(GaussBlurFailureTest, IncompleteTargetEndsTheGameWithItsMessage) {
    // The game is expected to end itself on this error, which would take the test program along,
    // so it runs as a separate process with the size as its arguments.
    const test::ProcessResult result =
        test::runProcess({test::zorvelBinary(), "20000", "600"}, ZORVEL_STAGE_DIR, 60.0);
    ASSERT_FALSE(result.timedOut) << result.output;
    EXPECT_NE(result.output.find("Fehler bei FBO anlegen\n"), std::string::npos) << result.output;
    // An exit status keeps only the low eight bits, so 255 is also what exit(-1) reports.
    EXPECT_EQ(result.exitCode, 255) << result.output;
}

// ---------------------------------------------------------------- sky box

class SkyBoxTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        char pattern[] = "/tmp/zorvel-sky-XXXXXX";
        const char* dir = mkdtemp(pattern);
        // A fatal failure in SetUp skips the test body but not TearDown, which then finds folder
        // still empty and removes nothing.
        ASSERT_NE(dir, nullptr);
        folder = dir;
    }
    void TearDown() override {
        resetGlState();
        if (!folder.empty()) test::removeTree(folder);
    }

    // A size x size face of one colour.
    std::string writeFace(const std::string& name, int size, const glm::u8vec3& colour) {
        // The bitmap is owned here until FreeImage_Unload. A failed save is only recorded with
        // EXPECT, so the function goes on and still frees it.
        FIBITMAP* bitmap = FreeImage_Allocate(size, size, 24);
        for (int y = 0; y < size; ++y) {
            BYTE* line = FreeImage_GetScanLine(bitmap, y);
            for (int x = 0; x < size; ++x) {
                // FreeImage's channel order depends on the platform, and these constants give the
                // byte offset of each colour. Writing red, green and blue in plain order would
                // swap red and blue on little-endian machines.
                line[x * 3 + FI_RGBA_RED] = colour.r;
                line[x * 3 + FI_RGBA_GREEN] = colour.g;
                line[x * 3 + FI_RGBA_BLUE] = colour.b;
            }
        }
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
        FreeImage_Unload(bitmap);
        return path;
    }

    std::string folder;
};

// Indexed by cube face in GL's order: +x, -x, +y, -y, +z, -z. The colours differ from one another
// and use only 0 and 255, so they survive the trip through PNG and texture exactly.
const glm::u8vec3 kFaceColours[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

TEST_F(SkyBoxTest, ShippedFacesMakeACompleteCubeMap) {
    SkyBox sky(pelk::testConsole());
    ASSERT_NE(sky.cubeTexture(), 0u);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky.cubeTexture());
    GLint firstWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &firstWidth);
    EXPECT_GT(firstWidth, 0) << "PELK_Zorvel/Textures/right.png missing or unreadable";
    // GL numbers the six face targets consecutively from POSITIVE_X, so adding the index selects a
    // face. A cube map is complete only if its faces are square and equal in size, hence the
    // comparison with the first width.
    for (int face = 0; face < 6; ++face) {
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, firstWidth) << "face " << face;
        EXPECT_EQ(height, firstWidth) << "face " << face;
    }
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);  // no mipmaps: any mipmapped filter would leave it incomplete
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SkyBoxTest, PicturesGoToTheFacesInListOrder) {
    std::vector<std::string> paths;
    for (int face = 0; face < 6; ++face) paths.push_back(writeFace("face" + std::to_string(face) + ".png", 4, kFaceColours[face]));
    // The fourth path now names a file that was not written. The loader must leave that face
    // undefined, which GL reports as width 0, and still put the later pictures on their own faces.
    paths[3] = folder + "/missing.png";

    const GlTexture cube = SkyBox::loadCubeMap(paths, pelk::testConsole());
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube.get());
    for (int face = 0; face < 6; ++face) {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_TEXTURE_WIDTH, &width);
        if (face == 3) {
            EXPECT_EQ(width, 0) << "a missing picture gives an empty face";
            continue;
        }
        ASSERT_EQ(width, 4) << "face " << face;
        // Room for exactly 4 by 4 texels of four bytes. glGetTexImage does not know the size of
        // the array, so the width has to be asserted before the read.
        unsigned char texels[4 * 4 * 4];
        glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        EXPECT_EQ(texels[0], kFaceColours[face].r) << "face " << face;
        EXPECT_EQ(texels[1], kFaceColours[face].g) << "face " << face;
        EXPECT_EQ(texels[2], kFaceColours[face].b) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Drawn from inside with back faces culled, the sky shows the face the camera looks at,
// wherever the camera stands (the view's translation is dropped by the caller).
TEST_F(SkyBoxTest, DrawShowsTheFaceInViewFromInside) {
    std::vector<std::string> paths;
    for (int face = 0; face < 6; ++face) paths.push_back(writeFace("face" + std::to_string(face) + ".png", 8, kFaceColours[face]));
    SkyBox sky(paths, pelk::testConsole());
    ShaderProgram program("PELK_Zorvel/Shader/SkyBox.vert", "PELK_Zorvel/Shader/SkyBox.frag");

    struct Case {
        const char* name;
        glm::vec3 direction;
        glm::vec3 up;
        int face;
    };
    // The up vector changes to z for the two vertical directions because lookAt needs one that is
    // not parallel to the line of sight.
    const Case cases[] = {
        {"-z", {0, 0, -1}, {0, 1, 0}, 5}, {"+z", {0, 0, 1}, {0, 1, 0}, 4}, {"+x", {1, 0, 0}, {0, 1, 0}, 0},
        {"-x", {-1, 0, 0}, {0, 1, 0}, 1}, {"+y", {0, 1, 0}, {0, 0, 1}, 2}, {"-y", {0, -1, 0}, {0, 0, 1}, 3},
    };
    RenderTarget target(32, 32);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(0, 0, 0, 0);
        // The order matters here: glClear respects the depth mask, so the mask goes off only after
        // the clear. sky.draw() has to switch it on again, or the next round could not clear the
        // depth buffer.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);  // the sky lies on the far plane, as the race frame draws it
        glUseProgram(program.programHandle());
        // Cutting the view down to 3 by 3 and back removes the translation, so the sky turns with
        // the camera but does not shift with it.
        const glm::mat4 view = glm::mat4(glm::mat3(glm::lookAt(glm::vec3(0.0f), c.direction, c.up)));
        // Half of 45 degrees has a tangent of about 0.41, well below the 1 at which a cube face
        // ends, so one face fills the picture including its corners.
        const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 1.0f, 0.1f, 100.0f);
        glUniformMatrix4fv(glGetUniformLocation(program.programHandle(), "view"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(program.programHandle(), "projection"), 1, GL_FALSE,
                           glm::value_ptr(projection));
        glActiveTexture(GL_TEXTURE0);
        sky.draw();
        // Starts as false so that a query which returned nothing would fail the check.
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask);
        EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        const std::vector<unsigned char> pixels = target.read();
        // Byte offsets of the centre and two opposite corners; pixel (2, 2) is (2 * 32 + 2) * 4 =
        // 264.
        for (int corner : {(16 * 32 + 16) * 4, (2 * 32 + 2) * 4, (29 * 32 + 29) * 4}) {
            EXPECT_EQ(pixels[corner], kFaceColours[c.face].r);
            EXPECT_EQ(pixels[corner + 1], kFaceColours[c.face].g);
            EXPECT_EQ(pixels[corner + 2], kFaceColours[c.face].b);
        }
    }
    // resetGlState does not cover the depth function, so it is put back here for the tests that
    // follow.
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
}

// ---------------------------------------------------------------- text

class TextRendererTest : public test::GlTest {
protected:
    void TearDown() override { resetGlState(); }

    // Constructed with the fixture, before SetUp, and destroyed after TearDown. The renderers made
    // inside the tests are locals and so go before the assets they were given.
    SceneAssets assets{pelk::testConsole()};
};

TEST_F(TextRendererTest, DrawLeavesBlendingOffWithTheAlphaFunction) {
    TextRenderer text(assets);
    EXPECT_NE(text.samplerLocation, -1);
    // The empty line is included because it must leave the same state behind as a real one:
    // drawing nothing is no reason to return early.
    for (const char* line : {"00:01:02", ""}) {
        SCOPED_TRACE(line);
        // Blending, its function and the active unit are all set to something other than the
        // expected result, so drawText has to change each of them.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glActiveTexture(GL_TEXTURE3);
        text.drawText(line, 10, 575, 20);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_EQ(glInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(glInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        EXPECT_EQ(glInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(text.fontTexture->handle()));
        EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), static_cast<GLint>(text.textProgram->programHandle()));
        EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Six vertices per character: positions advance by size, the cell comes from the
// signed code (column c mod 16, row c div 16), the quad's top samples the smaller v.
TEST_F(TextRendererTest, BuildsSixVerticesPerCharacterFromTheSignedCode) {
    TextRenderer text(assets);
    struct Case {
        std::string line;
        int x, y, size;
        int lastCode;
    };
    const Case cases[] = {
        {"", 10, 400, 20, 0},
        {"A", 10, 575, 20, 'A'},
        {"0 z", 30, 100, 16, 'z'},
        {std::string("x\xc8"), 10, 535, 20, -56},  // code 200: u = -0.5, v = -0.1875
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        text.drawText(c.line.c_str(), c.x, c.y, c.size);
        const size_t vertices = c.line.size() * 6;
        // Starts at -1 because 0 is the correct size for the empty line. A vertex takes two
        // floats, so "0 z" with its 18 vertices needs 144 bytes in each buffer.
        GLint positionBytes = -1, uvBytes = -1;
        glBindBuffer(GL_ARRAY_BUFFER, text.positionBuffer());
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &positionBytes);
        glBindBuffer(GL_ARRAY_BUFFER, text.uvBuffer());
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &uvBytes);
        EXPECT_EQ(positionBytes, static_cast<GLint>(vertices * 8));
        EXPECT_EQ(uvBytes, static_cast<GLint>(vertices * 8));
        // With no characters there is nothing to read, and size() - 1 below would wrap around to a
        // huge index.
        if (vertices == 0) continue;

        std::vector<glm::vec2> positions(vertices), uvs(vertices);
        glBindBuffer(GL_ARRAY_BUFFER, text.positionBuffer());
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, positionBytes, positions.data());
        glBindBuffer(GL_ARRAY_BUFFER, text.uvBuffer());
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, uvBytes, uvs.data());

        const size_t last = c.line.size() - 1;
        // Only the last character is examined, since its position depends on the advance of those
        // before it: for "0 z" at x = 30 and size 16 it starts at 30 + 2 * 16 = 62.
        const float left = static_cast<float>(c.x + static_cast<int>(last) * c.size);
        const float right = left + c.size, bottom = static_cast<float>(c.y), top = bottom + c.size;
        const glm::vec2 expectedPositions[6] = {{left, top}, {left, bottom}, {right, top},
                                                {right, bottom}, {right, top}, {left, bottom}};
        // C++ division rounds towards zero and the remainder keeps the sign: -56 % 16 = -8 gives u
        // = -0.5, and -56 / 16 = -3 gives v = -0.1875. For 'z', code 122, the cell is column 10,
        // row 7.
        const float u = static_cast<float>(c.lastCode % 16) * 0.0625f;
        const float v = static_cast<float>(c.lastCode / 16) * 0.0625f;
        const float d = 0.0625f;
        // Same corner order as the positions, with v growing downwards: top corners take v, bottom
        // ones v + d. Sixteenths are exact in binary, so the comparison below needs no tolerance.
        const glm::vec2 expectedUvs[6] = {{u, v}, {u, v + d}, {u + d, v}, {u + d, v + d}, {u + d, v}, {u, v + d}};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(positions[last * 6 + k], expectedPositions[k]) << "vertex " << k;
            EXPECT_EQ(uvs[last * 6 + k], expectedUvs[k]) << "vertex " << k;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The HUD's units: an 800 x 600 screen with y up, so x = 10.. and y = 400..595 sit at
// the top left of whatever window size.
TEST_F(TextRendererTest, ScreenUnitsPutTheRaceDisplayTopLeft) {
    TextRenderer text(assets);
    // A plain white, opaque font: every cell is a full block.
    const std::vector<unsigned char> white(16 * 16 * 4, 255);
    glBindTexture(GL_TEXTURE_2D, text.fontTexture->handle());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // The smaller levels must be rebuilt from the white image; otherwise a minified glyph would
    // sample levels that do not belong to it.
    glGenerateMipmap(GL_TEXTURE_2D);

    RenderTarget target(400, 300);  // half the virtual screen: 1 pixel = 2 units
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Depth testing is on over a freshly cleared buffer, so the text has to pass it to be seen.
    glEnable(GL_DEPTH_TEST);
    text.drawText("ABCD", 10, 575, 20);  // x 10..90, y 575..595 -> pixels x 5..45, y 287..297
    const std::vector<unsigned char> pixels = target.read();
    // Rows are read from the bottom, which matches the y-up text units. The probes sit just inside
    // and just outside the expected block, so a shift or a wrong scale shows up.
    auto lit = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * 400 + x) * 4] > 128; };
    EXPECT_TRUE(lit(6, 288));
    EXPECT_TRUE(lit(44, 296));
    EXPECT_FALSE(lit(3, 292)) << "left of the line";
    EXPECT_FALSE(lit(47, 292)) << "right of the line";
    EXPECT_FALSE(lit(20, 285)) << "below the line";
    EXPECT_FALSE(lit(20, 299)) << "above the line";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---------------------------------------------------------------- particles

class ParticleRendererTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before anything that needs a context is built.
        if (HasFatalFailure()) return;
        renderer = std::make_unique<scene::ParticleRenderer>(glm::mat4(1.0f), WindowSize{}, assets);
        // As game setup wires it to the controller's F9 switch.
        renderer->blendingSwitch = &particleBlending;
    }
    void TearDown() override {
        resetGlState();
        renderer.reset();
    }

    bool particleBlending = true;
    SceneAssets assets{pelk::testConsole()};
    std::unique_ptr<scene::ParticleRenderer> renderer;
};

TEST_F(ParticleRendererTest, ConstructionFindsItsUniforms) {
    EXPECT_NE(renderer->camRightLocation, -1);
    EXPECT_NE(renderer->camUpLocation, -1);
    EXPECT_NE(renderer->vpLocation, -1);
    EXPECT_NE(renderer->samplerLocation, -1);
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, renderer->positionSizeBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Both buffers are given room for the full pool at construction: 16 bytes per particle here,
    // which is four floats, and 4 bytes for the colour below.
    EXPECT_EQ(bytes, ParticlePool::maxParticles * 16);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->colourBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, ParticlePool::maxParticles * 4);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

TEST_F(ParticleRendererTest, SimulateMeasuresDistancesFromTheLastDrawnCamera) {
    const glm::vec3 eye(4.0f, 3.0f, 12.0f);
    renderer->cameraView = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // simulate is not told the eye position, so it has to recover it from cameraView. Thirty steps
    // of 0.02 s add up to 0.6 s and must leave 30 live particles.
    for (int i = 0; i < 30; ++i) renderer->simulate(0.02f, glm::vec3(1.0f, 0.0f, -2.0f));
    ASSERT_EQ(renderer->pool.particleCount, 30);
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 d = renderer->pool.particles[i].position - eye;
        // cameraDistance holds the squared distance, which orders particles just as well and saves
        // a square root.
        EXPECT_NEAR(renderer->pool.particles[i].cameraDistance, glm::dot(d, d), 1e-3f);
    }
}

// Blending follows the F9 switch (on without a controller); the live prefix is uploaded
// and the camera axes are the view's first two rows.
TEST_F(ParticleRendererTest, DrawHonoursTheBlendingSwitchAndUploadsTheLiveParticles) {
    renderer->cameraView = glm::lookAt(glm::vec3(3.0f, 2.0f, 8.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    renderer->cameraProjection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 100.0f);
    for (int i = 0; i < 40; ++i) renderer->simulate(0.02f, glm::vec3(0.0f));

    RenderTarget target(64, 48);
    struct Case {
        bool hasController;
        bool blending;
        bool blendBefore;
    };
    // In each case blending starts opposite to the expected result, so draw() must set it both
    // ways. The last one has no switch at all, and the missing pointer has to count as on.
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(std::string("controller ") + (c.hasController ? "yes" : "no") + ", blending " +
                     (c.blending ? "on" : "off"));
        renderer->blendingSwitch = c.hasController ? &particleBlending : nullptr;
        particleBlending = c.blending;
        if (c.blendBefore) glEnable(GL_BLEND); else glDisable(GL_BLEND);
        renderer->draw();
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending);
        EXPECT_EQ(glInt(GL_CURRENT_PROGRAM), static_cast<GLint>(renderer->particleProgram->programHandle()));
        EXPECT_EQ(glInt(GL_VERTEX_ARRAY_BINDING), 0);
        EXPECT_EQ(glInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    particleBlending = true;

    const int count = renderer->pool.particleCount;
    ASSERT_EQ(count, 40);
    // Four floats per live particle, so 40 particles are 160 floats or 640 bytes from the start of
    // the buffer; the rest of it is not looked at.
    std::vector<float> uploaded(static_cast<size_t>(count) * 4);
    glBindBuffer(GL_ARRAY_BUFFER, renderer->positionSizeBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded.size() * sizeof(float)), uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The upload is a plain copy, so the values must match exactly. ASSERT stops at the first
    // difference instead of reporting up to 160.
    for (size_t i = 0; i < uploaded.size(); ++i) ASSERT_EQ(uploaded[i], renderer->pool.positionSizeData[i]) << i;

    const GLuint program = renderer->particleProgram->programHandle();
    glm::vec3 right(0.0f), up(0.0f);
    // Uniform values stay in the program object after drawing, so they can still be read here.
    glGetUniformfv(program, renderer->camRightLocation, glm::value_ptr(right));
    glGetUniformfv(program, renderer->camUpLocation, glm::value_ptr(up));
    const glm::mat4& v = renderer->cameraView;
    // With glm's column-first indexing, v[0][0], v[1][0], v[2][0] is the first row of the view.
    // The rows of its rotation are the camera's axes in world space, which is what turns the
    // particles to face the viewer.
    EXPECT_EQ(right, glm::vec3(v[0][0], v[1][0], v[2][0]));
    EXPECT_EQ(up, glm::vec3(v[0][1], v[1][1], v[2][1]));
    EXPECT_NEAR(glm::dot(right, up), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace pelk
