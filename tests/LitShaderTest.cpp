// The normal-mapped programs bend the surface the way the normal map says, whatever
// the orientation or mirroring of the uv layout (the OBJ reader flips v).
#include "effects/ShadowMap.h"
#include "platform/WindowSize.h"
#include "scene/MeshBuffers.h"
#include "scene/MeshToolkit.h"
#include "scene/NormalMapping.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "tests/support/GlContext.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pelk {
namespace {

// The texture stays bound to whichever unit is active, and the caller owns the name and deletes
// it. One texel is enough because every uv then reads the same value, so a uv layout can act only
// through the tangent frame.
GLuint makeTexture(const glm::u8vec4& texel) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    // The default minifying filter reads mipmaps. With only level 0 uploaded the texture would be
    // incomplete and would not sample as its texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// A 2 x 2 square at y = 0 facing up, with uv axes along the given world directions.
// A lit program's frame uniforms, the pieces' way: identity model, samplers on
// units 0 (picture), 1 (normal map) and 4 (shadow map).
void setLitUniforms(GLuint p, const glm::mat4& view, const glm::mat4& projection, const glm::mat4& depthBiasVP,
                    const glm::vec3& lamp) {
    // glUniform calls write to the program in use, not to p, so the caller must have made p
    // current first. A name the program lacks gives location -1, which GL ignores without an
    // error.
    glUniformMatrix4fv(glGetUniformLocation(p, "M"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    glUniformMatrix4fv(glGetUniformLocation(p, "V"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(glGetUniformLocation(p, "P"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniformMatrix4fv(glGetUniformLocation(p, "depthBiasVP"), 1, GL_FALSE, glm::value_ptr(depthBiasVP));
    glUniform3fv(glGetUniformLocation(p, "lightPosWorld"), 1, glm::value_ptr(lamp));
    // A sampler uniform holds the index of a texture unit, not a texture name and not GL_TEXTURE0
    // + n. The callers bind their textures to the same units.
    glUniform1i(glGetUniformLocation(p, "DiffuseTextureSampler"), 0);
    glUniform1i(glGetUniformLocation(p, "NormalTextureSampler"), 1);
    glUniform1i(glGetUniformLocation(p, "shadowMap"), 4);
}

class LitSquare {
public:
    LitSquare(GLuint program, const glm::vec3& uAxis, const glm::vec3& vAxis) {
        const glm::vec3 corners[6] = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
        std::vector<glm::vec3> positions(corners, corners + 6), normals(6, glm::vec3(0, 1, 0)), tangents, bitangents;
        std::vector<glm::vec2> uvs;
        for (const glm::vec3& p : positions) uvs.emplace_back(0.5f + 0.5f * glm::dot(p, uAxis), 0.5f + 0.5f * glm::dot(p, vAxis));
        scene::buildTangentFrames(positions, uvs, normals, tangents, bitangents, pelk::testConsole());

        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        addAttribute(program, "position", positions.data(), 3);
        addAttribute(program, "normal", normals.data(), 3);
        addAttribute(program, "uv", uvs.data(), 2);
        addAttribute(program, "tangent", tangents.data(), 3);
        addAttribute(program, "bitangent", bitangents.data(), 3);
        glBindVertexArray(0);
    }
    ~LitSquare() {
        glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
        glDeleteVertexArrays(1, &vertexArray);
    }
    void draw() const {
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }

private:
    // A separate void function because ASSERT macros return from the function they stand in and
    // cannot be used in a constructor. A failed assertion leaves only this call; the constructor
    // goes on with the next attribute.
    void addAttribute(GLuint program, const char* name, const void* data, int components) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        buffers.push_back(buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // There are six vertices of tightly packed floats: 72 bytes for three components, 48 for
        // two.
        glBufferData(GL_ARRAY_BUFFER, 6 * components * sizeof(float), data, GL_STATIC_DRAW);
        const GLint location = glGetAttribLocation(program, name);
        // An attribute that is not active in the linked program has location -1, which must not
        // reach the calls below as an index.
        ASSERT_GE(location, 0) << name << " was optimised away";
        glEnableVertexAttribArray(location);
        // This call ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment, so
        // the buffer has to be bound first. Stride 0 means tightly packed, and the null pointer is
        // offset 0 into the buffer.
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    GLuint vertexArray = 0;
    std::vector<GLuint> buffers;
};

class LitShaderTest : public test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        // The null pointer allocates storage without filling it; renderCentre clears it before
        // drawing. The texture is only drawn to and read back, never sampled.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 16, 16);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        white = makeTexture({255, 255, 255, 255});
    }
    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The viewport is context state and would outlive the test; rendering here leaves it at
        // the size of the small framebuffer.
        glViewport(0, 0, 1680, 1050);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
        glDeleteTextures(1, &white);
    }

    // Red of the centre pixel: the square seen from straight above, lit by a lamp at lampPosition.
    int renderCentre(const ShaderProgram& program, const LitSquare& square, GLuint normalMap,
                     const glm::vec3& lampPosition) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, 16, 16);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const GLuint p = program.programHandle();
        glUseProgram(p);
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 4, 0), glm::vec3(0), glm::vec3(0, 0, -1));
        const glm::mat4 projection = glm::perspective(glm::radians(30.0f), 1.0f, 0.1f, 10.0f);
        // Far outside the shadow map: fully lit.
        const glm::mat4 outsideShadowMap = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 10.0f, 0.0f));
        setLitUniforms(p, view, projection, outsideShadowMap, lampPosition);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, normalMap);
        square.draw();
        unsigned char pixel[4] = {0, 0, 0, 0};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return pixel[0];
    }

    GLuint colour = 0, depth = 0, framebuffer = 0, white = 0;
};

TEST_F(LitShaderTest, NormalMapTiltFollowsTheUvAxesInEveryLayout) {
    // Tangent-space normals (0.8, 0, 0.6) and (0, 0.8, 0.6): tilted towards +u and +v.
    const GLuint tiltU = makeTexture({230, 128, 204, 255});
    const GLuint tiltV = makeTexture({128, 230, 204, 255});
    const glm::vec3 x(1, 0, 0), z(0, 0, 1);
    struct Layout {
        const char* name;
        glm::vec3 uAxis, vAxis;
    };
    const Layout layouts[] = {
        {"u +x, v -z", x, -z},
        {"u +x, v +z (mirrored)", x, z},
        {"u -x, v -z (mirrored)", -x, -z},
        {"u +z, v +x", z, x},
    };
    for (const char* name : {"normalmap", "lampertPhong"}) {
        const std::string base = std::string("PELK_Zorvel/Shader/") + name;
        const ShaderProgram program(base + ".vert", base + ".frag");
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(std::string(name) + ": " + layout.name);
            const LitSquare square(program.programHandle(), layout.uAxis, layout.vAxis);
            const struct {
                GLuint map;
                glm::vec3 towards;
            } tilts[] = {{tiltU, layout.uAxis}, {tiltV, layout.vAxis}};
            for (const auto& tilt : tilts) {
                // A low lamp on the side the surface leans to, then on the other side.
                const int facing = renderCentre(program, square, tilt.map, 2.0f * tilt.towards + glm::vec3(0, 0.7f, 0));
                const int away = renderCentre(program, square, tilt.map, -2.0f * tilt.towards + glm::vec3(0, 0.7f, 0));
                EXPECT_GT(facing, away + 20) << (tilt.map == tiltU ? "u tilt" : "v tilt");
            }
        }
    }
    glDeleteTextures(1, &tiltU);
    glDeleteTextures(1, &tiltV);
}

// ---------------------------------------------------------------- sun shadows

// A white, flat-mapped shape in world coordinates that casts into the real shadow map
// and is drawn with the track's program.
class Shape : public scene::SceneObject {
public:
    Shape(GLuint program, const std::vector<glm::vec3>& corners, const std::vector<glm::vec3>& cornerNormals,
          const std::vector<glm::vec2>& cornerUvs)
        : SceneObject(glm::mat4(1.0f)) {
        std::vector<std::uint16_t> indices;
        std::vector<glm::vec3> positions, normals, tangents, bitangents;
        std::vector<glm::vec2> uvs;
        scene::buildNormalMappedArrays(corners, cornerUvs, cornerNormals, indices, positions, uvs, normals, tangents,
                                       bitangents, pelk::testConsole());
        mesh.upload(program, positions, normals, uvs, tangents, bitangents, indices);
    }
    void update(float) override {}
    void draw() override { mesh.draw(); }
    void drawDepth() override { mesh.drawDepth(); }

    // A square of the given half size around centre, facing n, its edges along u and cross(n, u).
    static std::unique_ptr<Shape> square(GLuint program, const glm::vec3& centre, const glm::vec3& n,
                                         const glm::vec3& u, float half) {
        // n and u must be unit vectors at right angles, or the edges would not be 2 * half long.
        // Then cross(u, v) is n again, so the corner order below is counter-clockwise seen from
        // the side n points to.
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec2 c[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        std::vector<glm::vec3> corners;
        std::vector<glm::vec2> uvs;
        for (const glm::vec2& k : c) {
            corners.push_back(centre + half * (k.x * u + k.y * v));
            uvs.push_back(0.5f * (k + glm::vec2(1.0f)));
        }
        return std::make_unique<Shape>(program, corners, std::vector<glm::vec3>(6, n), uvs);
    }
    // A latitude-longitude sphere, outward normals.
    static std::unique_ptr<Shape> sphere(GLuint program, const glm::vec3& centre, float radius) {
        const int stacks = 24, slices = 32;
        // i runs from the +y pole (0) to the -y pole (stacks) and j once round, with j = slices
        // meeting j = 0 again. The minus on z makes the triangles below counter-clockwise seen
        // from outside.
        const auto point = [](int i, int j) {
            const float polar = glm::pi<float>() * i / stacks, azimuth = glm::two_pi<float>() * j / slices;
            return glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar), -std::sin(polar) * std::sin(azimuth));
        };
        std::vector<glm::vec3> corners, normals;
        std::vector<glm::vec2> uvs;
        const auto add = [&](int i, int j) {
            const glm::vec3 d = point(i, j);
            corners.push_back(centre + radius * d);
            normals.push_back(d);
            // The seam's two sides share positions but not uvs: u is 0 at j = 0 and 1 at j =
            // slices. Wrapping j instead would squeeze the whole texture backwards into the last
            // slice.
            uvs.emplace_back(static_cast<float>(j) / slices, 1.0f - static_cast<float>(i) / stacks);
        };
        for (int i = 0; i < stacks; ++i)
            for (int j = 0; j < slices; ++j) {
                // Each cell gives two triangles. In the rows at the poles one of the two has two
                // corners on the pole and so practically no area.
                add(i, j), add(i + 1, j), add(i + 1, j + 1);
                add(i, j), add(i + 1, j + 1), add(i, j + 1);
            }
        return std::make_unique<Shape>(program, corners, normals, uvs);
    }

    scene::MeshBuffers mesh;
};

// Towards the shadow light, which looks from (1, 120, 1) at the origin.
const glm::vec3 kTowardsSun = glm::normalize(glm::vec3(1.0f, 120.0f, 1.0f));

// The track's program lit by the sun alone (its lamp far away), white surfaces, flat
// normal map, the real shadow map: what a pixel shows is the sun's shadow term.
class SunShadowTest : public LitShaderTest {
protected:
    static constexpr int kSize = 256;

    void SetUp() override {
        LitShaderTest::SetUp();
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        flat = makeTexture({128, 128, 255, 255});
        program = std::make_unique<ShaderProgram>("PELK_Zorvel/Shader/normalmap.vert", "PELK_Zorvel/Shader/normalmap.frag");
        shadow = std::make_unique<ShadowMap>(WindowSize{1680, 1050});  // the test window
    }
    void TearDown() override {
        shadow.reset();
        program.reset();
        glDeleteTextures(1, &flat);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        LitShaderTest::TearDown();
    }

    // Red of every pixel: the receivers seen from eye, after a depth pass of the casters.
    std::vector<int> render(const std::vector<scene::SceneObject*>& casters, const std::vector<Shape*>& receivers,
                            const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up) {
        glEnable(GL_DEPTH_TEST);  // on in the game: without it no depth is written
        shadow->renderDepthPass(casters);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kSize, kSize);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const GLuint p = program->programHandle();
        glUseProgram(p);
        view = glm::lookAt(eye, centre, up);
        projection = glm::perspective(glm::radians(30.0f), 1.0f, 0.1f, 50.0f);
        const glm::vec3 farLamp(0.0f, -3000.0f, 0.0f);
        setLitUniforms(p, view, projection, shadow->depthBiasVP, farLamp);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, flat);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, shadow->depthTexture());
        for (Shape* shape : receivers) shape->draw();
        std::vector<unsigned char> rgba(kSize * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        std::vector<int> red(kSize * kSize);
        for (int i = 0; i < kSize * kSize; ++i) red[i] = rgba[i * 4];
        return red;
    }
    // Pixel of a world point in the last render.
    glm::ivec2 pixelOf(const glm::vec3& world) const {
        const glm::vec4 clip = projection * view * glm::vec4(world, 1.0f);
        return glm::ivec2((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(kSize));
    }
    static int at(const std::vector<int>& red, const glm::ivec2& p) { return red[p.y * kSize + p.x]; }

    GLuint flat = 0;
    std::unique_ptr<ShaderProgram> program;
    std::unique_ptr<ShadowMap> shadow;
    glm::mat4 view{1.0f}, projection{1.0f};
};

// A plane with nothing above it shadows none of itself, however steeply the sun meets it.
TEST_F(SunShadowTest, APlaneAloneIsEvenlyLitAtEverySlope) {
    const glm::vec3 axis = glm::normalize(glm::cross(kTowardsSun, glm::vec3(1.0f, 0.0f, 0.0f)));
    const glm::vec3 centre(3.0f, 5.0f, -4.0f);
    for (float degrees : {30.0f, 50.0f, 70.0f, 85.0f}) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees between the sun and the plane's normal");
        const glm::vec3 n = glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis)) * kTowardsSun;
        const auto plane = Shape::square(program->programHandle(), centre, n, axis, 4.0f);
        const glm::vec3 eye = centre + 8.0f * n, up = glm::cross(n, axis);
        const std::vector<int> alone = render({plane.get()}, {plane.get()}, eye, centre, up);
        const std::vector<int> unshadowed = render({}, {plane.get()}, eye, centre, up);
        int worst = 0, darkened = 0;
        for (int y = kSize / 4; y < 3 * kSize / 4; ++y)
            for (int x = kSize / 4; x < 3 * kSize / 4; ++x) {
                const int d = unshadowed[y * kSize + x] - alone[y * kSize + x];
                worst = std::max(worst, std::abs(d));
                darkened += d > 1;
            }
        EXPECT_GT(at(unshadowed, {kSize / 2, kSize / 2}), 0) << "the plane is not in view";
        EXPECT_LE(worst, 1) << darkened << " pixels of the plane shadow it";
    }
}

// A ball resting on the ground darkens the ground right beside the point it touches
// (no gap of light under it), and its shadow ends near its own outline.
TEST_F(SunShadowTest, ABallRestingOnTheGroundShadowsItsContactPoint) {
    const glm::vec3 contact(-2.0f, 3.0f, 2.0f), up(0.0f, 1.0f, 0.0f);
    const auto ground = Shape::square(program->programHandle(), contact, up, glm::vec3(1, 0, 0), 5.0f);
    const auto ball = Shape::sphere(program->programHandle(), contact + up, 1.0f);
    // Low from the side: the ground just in front of the contact is in view under the ball.
    const glm::vec3 eye = contact + 5.0f * glm::vec3(std::cos(glm::radians(10.0f)), std::sin(glm::radians(10.0f)), 0.0f);
    const std::vector<int> withBall = render({ground.get(), ball.get()}, {ground.get(), ball.get()}, eye, contact, up);
    const std::vector<int> groundOnly = render({ground.get()}, {ground.get()}, eye, contact, up);
    for (float d : {0.15f, 0.25f, 0.4f}) {
        SCOPED_TRACE("ground " + std::to_string(d) + " from the contact");
        const glm::ivec2 p = pixelOf(contact + glm::vec3(d, 0.0f, 0.0f));
        EXPECT_LT(at(withBall, p), 0.6 * at(groundOnly, p));
    }
    const glm::ivec2 beyond = pixelOf(contact + glm::vec3(0.0f, 0.0f, 1.4f));
    EXPECT_NEAR(at(withBall, beyond), at(groundOnly, beyond), 1) << "the shadow reaches beyond the ball";
}

// The shadow of a ball hovering over the ground fades out over many grey levels, not
// the ten of a 3 x 3 filter.
TEST_F(SunShadowTest, ABallsShadowEdgeHasManyGreyLevels) {
    const glm::vec3 below(1.0f, 2.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
    const auto ground = Shape::square(program->programHandle(), below, up, glm::vec3(1, 0, 0), 5.0f);
    const auto ball = Shape::sphere(program->programHandle(), below + 1.5f * up, 1.0f);
    const std::vector<int> red = render({ground.get(), ball.get()}, {ground.get()}, below + 6.0f * up, below,
                                        glm::vec3(0, 0, -1));
    const std::set<int> levels(red.begin(), red.end());
    std::printf("ball shadow over white ground: %zu grey levels\n", levels.size() - 1);
    // Lit, shadowed and what lies between; the black clear colour does not count.
    EXPECT_GT(levels.size() - 1, 10u);
    const glm::ivec2 centre = pixelOf(below), open = pixelOf(below + glm::vec3(1.5f, 0.0f, 0.0f));
    EXPECT_LT(at(red, centre), at(red, open) - 60) << "no shadow under the ball";
}

}  // namespace
}  // namespace pelk
