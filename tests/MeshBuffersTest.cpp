/*
 * Uploads small meshes through MeshBuffers and checks both the GL state they leave and the pixels
 * they draw. The fixture writes shader sources into a temporary folder, builds programs from them
 * and draws into an 8 x 8 renderbuffer whose centre pixel is read back. Six shared positions hold
 * two triangles, one outside the target and one covering it, so that pixel tells which indices
 * were drawn. The program comes before the upload, which takes its handle. The last test goes
 * through SceneAssets and counts runs of the fill callback to tell shared buffers from new ones.
 */
#include "scene/MeshBuffers.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "tests/support/GlContext.h"
#include "tests/support/Process.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelk::scene {
namespace {

// Every attribute feeds the colour, so none is optimised away; with zero
// normals, uvs and frames the colour is (1, 0.5, 0.25).
const char kMeshVertex[] =
    "#version 330 core\n"
    "in vec3 position;\nin vec3 normal;\nin vec2 uv;\nin vec3 tangent;\nin vec3 bitangent;\n"
    "out vec3 shade;\n"
    "void main() { shade = normal + vec3(uv, 0.0) + tangent + bitangent; gl_Position = vec4(position, 1.0); }\n";
// The textured layout's program: no tangent frame.
const char kTexturedVertex[] =
    "#version 330 core\n"
    "in vec3 position;\nin vec3 normal;\nin vec2 uv;\n"
    "out vec3 shade;\n"
    "void main() { shade = normal + vec3(uv, 0.0); gl_Position = vec4(position, 1.0); }\n";
// Only a position: every other name looks up -1.
const char kPositionOnlyVertex[] =
    "#version 330 core\n"
    "in vec3 position;\nout vec3 shade;\n"
    "void main() { shade = vec3(0.0); gl_Position = vec4(position, 1.0); }\n";
// Red is 1 whatever the inputs, so a red of 255 means the triangle reached the pixel. Of shade
// only x is read, and it moves green away from 0.5.
const char kShadeFragment[] =
    "#version 330 core\n"
    "in vec3 shade;\nout vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0, 0.5 + shade.x, 0.25, 1.0); }\n";
// The shadow pass's shape: position at location 0.
const char kDepthVertex[] =
    "#version 330 core\n"
    "layout(location = 0) in vec3 position;\n"
    "void main() { gl_Position = vec4(position, 1.0); }\n";
// Opaque green, which kShadeFragment cannot give because its red is always 1: the pixel also tells
// which program drew it.
const char kDepthFragment[] =
    "#version 330 core\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Gives each test an empty shader folder and its own framebuffer. A test leaves that framebuffer
// bound, since drawing and centrePixel() both work on the current binding.
class MeshBuffersTest : public test::GlTest {
protected:
    // The base runs first because the GL calls below need a current context. A failed ASSERT here
    // skips the test body but TearDown still runs, so the members start out as 0 or empty.
    void SetUp() override {
        test::GlTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array. The
        // returned pointer points into it, and dir_ keeps a copy that outlives this function.
        char pattern[] = "/tmp/zorvel-mesh-shaders-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir_ = made;

        // A small off-screen target to look at what was drawn.
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // The viewport is context state, not part of the framebuffer, so it is saved here and put
        // back by TearDown.
        glGetIntegerv(GL_VIEWPORT, savedViewport_);
        glViewport(0, 0, 8, 8);
        // With depth test, culling and blending off, neither winding nor earlier contents can
        // change the pixel: a covered pixel gets exactly the fragment colour.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    // Unbinds the framebuffer before deleting it. A program deleted while in use lives on until it
    // is no longer current, so glUseProgram(0) lets go of the one the test used last.
    void TearDown() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteFramebuffers(1, &framebuffer_);
        glUseProgram(0);
        // Empty when mkdtemp failed, and then there is no folder to remove.
        if (!dir_.empty()) test::removeTree(dir_);
    }

    // The number goes up only on the second name, so a pair shares it: 0.vert and 0.frag, then
    // 1.vert and 1.frag. Each ofstream is a temporary that closes at its semicolon, so both files
    // are complete before ShaderProgram gets their paths.
    std::unique_ptr<ShaderProgram> program(const char* vertex, const char* fragment) {
        const std::string v = dir_ + "/" + std::to_string(files_) + ".vert";
        const std::string f = dir_ + "/" + std::to_string(files_++) + ".frag";
        std::ofstream(v) << vertex;
        std::ofstream(f) << fragment;
        return std::make_unique<ShaderProgram>(v, f);
    }

    // Pixel (4, 4) of the 8 x 8 target has its centre at 4.5 / 8 * 2 - 1 = 0.125 in both clip
    // axes, well inside the covering triangle.
    glm::uvec4 centrePixel() {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // Clears to alpha 0, while both fragment shaders write alpha 1, so an untouched pixel cannot
    // pass for a drawn one.
    void clear() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Size in bytes, or -1 if the query wrote nothing, which keeps a failure apart from a true
    // size of 0. It leaves the target unbound, so a binding the caller had there is lost.
    static GLint bufferSize(GLenum target, GLuint buffer) {
        GLint size = -1;
        glBindBuffer(target, buffer);
        glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
        glBindBuffer(target, 0);
        return size;
    }

    // Starts at -1 so that a query that writes nothing is not taken for "nothing bound", which
    // reads as 0.
    static GLint integer(GLenum name) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        return value;
    }

    // Six positions; the indices draw only the last three, a triangle over the whole target.
    const std::vector<glm::vec3> positions_{{5, 5, 0}, {6, 5, 0}, {5, 6, 0}, {-1, -1, 0}, {3, -1, 0}, {-1, 3, 0}};
    const std::vector<glm::vec3> zeros3_ = std::vector<glm::vec3>(6, glm::vec3(0));
    const std::vector<glm::vec2> zeros2_ = std::vector<glm::vec2>(6, glm::vec2(0));
    const std::vector<std::uint16_t> indices_{3, 4, 5};

    std::string dir_;
    int files_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLint savedViewport_[4] = {0, 0, 0, 0};
};

// Pairs a shader input with the getter of the buffer that should feed it, as a member pointer
// called with (mesh.*a.buffer)().
struct Attribute {
    const char* name;
    GLuint (MeshBuffers::*buffer)() const;
    GLint components;
};

const Attribute kAttributes[] = {{"position", &MeshBuffers::positionBuffer, 3},
                                 {"normal", &MeshBuffers::normalBuffer, 3},
                                 {"uv", &MeshBuffers::uvBuffer, 2},
                                 {"tangent", &MeshBuffers::tangentBuffer, 3},
                                 {"bitangent", &MeshBuffers::bitangentBuffer, 3}};

TEST_F(MeshBuffersTest, NormalMappedUploadRecordsBuffersAttributesAndIndices) {
    const auto shader = program(kMeshVertex, kShadeFragment);
    MeshBuffers mesh;
    mesh.upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, indices_);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Everything unbound afterwards.
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);

    // Counts indices, not the six vertices or the single triangle.
    EXPECT_EQ(mesh.indexCount, 3);
    // Six vec3 of three 4-byte floats make 72 bytes; the uvs, with two floats each, make 48.
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.positionBuffer()), 6 * 12);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.normalBuffer()), 6 * 12);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.uvBuffer()), 6 * 8);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.tangentBuffer()), 6 * 12);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.bitangentBuffer()), 6 * 12);

    // Asked through GL_ARRAY_BUFFER because the element array binding belongs to the vertex array,
    // and none is bound here. A buffer can be bound to either target; three 16-bit indices take 6
    // bytes.
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.indexBuffer()), 3 * 2);

    // Binding the vertex array brings back its recorded index buffer and attribute pointers, which
    // are then read one by one.
    glBindVertexArray(mesh.vertexArray());
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(mesh.indexBuffer()));
    for (const Attribute& a : kAttributes) {
        SCOPED_TRACE(a.name);
        const GLint location = glGetAttribLocation(shader->programHandle(), a.name);
        // A location of -1 would turn into a huge unsigned index in the queries below, so the test
        // stops here instead.
        ASSERT_GE(location, 0);
        GLint value = -1;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, GL_TRUE);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        EXPECT_EQ(value, static_cast<GLint>((mesh.*a.buffer)()));
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
        EXPECT_EQ(value, a.components);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
        EXPECT_EQ(value, GL_FLOAT);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
        EXPECT_EQ(value, GL_FALSE);
        // Stride 0 means tightly packed, which fits because each attribute has a buffer of its
        // own.
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
        EXPECT_EQ(value, 0);
    }
    glBindVertexArray(0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshBuffersTest, DrawUsesTheIndicesAndLeavesNoVertexArrayBound) {
    const auto shader = program(kMeshVertex, kShadeFragment);
    MeshBuffers mesh;
    mesh.upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, indices_);
    // draw() is given no program, so the test makes one current first.
    glUseProgram(shader->programHandle());
    clear();
    mesh.draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), 0);
    const glm::uvec4 pixel = centrePixel();
    EXPECT_EQ(pixel.r, 255u);
    // 0.5 * 255 = 127.5 may be stored as 127 or 128, hence the tolerance of 1; 0.25 * 255 = 63.75
    // gives 64.
    EXPECT_NEAR(static_cast<int>(pixel.g), 128, 1);
    EXPECT_NEAR(static_cast<int>(pixel.b), 64, 1);

    // Indices that name only the off-target triangle draw nothing there.
    MeshBuffers offTarget;
    // Vertices 0 to 2 have x and y of 5 or 6, beyond the clip range of -1 to 1, so the triangle is
    // clipped away whole.
    offTarget.upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, {0, 1, 2});
    clear();
    offTarget.draw();
    EXPECT_EQ(centrePixel(), glm::uvec4(0, 0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The shadow pass binds its own vertex array and a program reading location 0.
TEST_F(MeshBuffersTest, DrawDepthFeedsAttributeZeroOfTheCallersVertexArray) {
    const auto shader = program(kMeshVertex, kShadeFragment);
    const auto depth = program(kDepthVertex, kDepthFragment);
    MeshBuffers mesh;
    mesh.upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, indices_);

    // A new vertex array has no attribute enabled and no index buffer, so what the draw reads must
    // have been set up by drawDepth() itself.
    GLuint callerArray = 0;
    glGenVertexArrays(1, &callerArray);
    glBindVertexArray(callerArray);
    glUseProgram(depth->programHandle());
    clear();
    mesh.drawDepth();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(centrePixel(), glm::uvec4(0, 255, 0, 255));
    // Unlike draw(), drawDepth() keeps the caller's array bound. The mesh's index buffer stays
    // recorded in it, while attribute 0 is switched off again.
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(callerArray));
    EXPECT_EQ(integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), static_cast<GLint>(mesh.indexBuffer()));
    GLint enabled = -1;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &callerArray);
}

// Uses the upload without tangents and bitangents, whose two buffers keep the name 0. The uv
// buffer is made even for the program that has no uv input.
TEST_F(MeshBuffersTest, TexturedLayoutAndMissingAttributesRaiseNoError) {
    struct Case {
        const char* name;
        const char* vertex;
        std::vector<const char*> active;
    };
    for (const Case& c : {Case{"Textured", kTexturedVertex, {"position", "normal", "uv"}},
                          Case{"PositionOnly", kPositionOnlyVertex, {"position"}}}) {
        SCOPED_TRACE(c.name);
        const auto shader = program(c.vertex, kShadeFragment);
        MeshBuffers mesh;
        mesh.upload(shader->programHandle(), positions_, zeros3_, zeros2_, indices_);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(mesh.tangentBuffer(), 0u);
        EXPECT_EQ(mesh.bitangentBuffer(), 0u);
        EXPECT_NE(mesh.uvBuffer(), 0u);

        glBindVertexArray(mesh.vertexArray());
        GLint maxAttributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
        int enabledCount = 0;
        // Counts over all slots, so an attribute enabled at a wrong location, or for a name the
        // program lacks, shows up as well. Only the length of active is compared.
        for (GLint i = 0; i < maxAttributes; ++i) {
            GLint enabled = 0;
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            enabledCount += enabled ? 1 : 0;
        }
        glBindVertexArray(0);
        EXPECT_EQ(enabledCount, static_cast<int>(c.active.size()));

        glUseProgram(shader->programHandle());
        clear();
        mesh.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_EQ(centrePixel().r, 255u);
    }
}

// A mesh whose file was missing: zero-byte buffers, draws of nothing.
TEST_F(MeshBuffersTest, EmptyMeshDrawsNothingWithoutError) {
    const auto shader = program(kMeshVertex, kShadeFragment);
    MeshBuffers mesh;
    // Seven arguments choose the normal-mapped upload, so tangent and bitangent buffers get names
    // although they hold no bytes.
    mesh.upload(shader->programHandle(), {}, {}, {}, {}, {}, {});
    EXPECT_EQ(mesh.indexCount, 0);
    EXPECT_NE(mesh.tangentBuffer(), 0u);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, mesh.positionBuffer()), 0);
    glUseProgram(shader->programHandle());
    clear();
    mesh.draw();
    GLuint callerArray = 0;
    glGenVertexArrays(1, &callerArray);
    glBindVertexArray(callerArray);
    // Runs under a bound array like the shadow pass. The pixel is read once at the end, so it has
    // to survive both draws.
    mesh.drawDepth();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &callerArray);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(centrePixel(), glm::uvec4(0, 0, 0, 0));
}

TEST_F(MeshBuffersTest, DestructorAndReuploadReleaseEveryName) {
    const auto shader = program(kMeshVertex, kShadeFragment);
    std::vector<GLuint> first, second;
    // The vertex array goes last: the loops below stop one short of the end to visit the six
    // buffers, and back() is asked with glIsVertexArray.
    auto names = [](const MeshBuffers& m) {
        return std::vector<GLuint>{m.positionBuffer(), m.normalBuffer(),  m.uvBuffer(),   m.tangentBuffer(),
                                   m.bitangentBuffer(), m.indexBuffer(), m.vertexArray()};
    };
    {
        auto mesh = std::make_unique<MeshBuffers>();
        mesh->upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, indices_);
        first = names(*mesh);
        mesh->upload(shader->programHandle(), positions_, zeros3_, zeros2_, zeros3_, zeros3_, indices_);
        second = names(*mesh);
        // glIsBuffer is true for any live buffer of that name, so this would also fail if the
        // second upload were handed an old name again.
        for (std::size_t i = 0; i + 1 < first.size(); ++i) EXPECT_FALSE(glIsBuffer(first[i])) << i;
        EXPECT_FALSE(glIsVertexArray(first.back()));
        for (std::size_t i = 0; i + 1 < second.size(); ++i) EXPECT_TRUE(glIsBuffer(second[i])) << i;
        EXPECT_TRUE(glIsVertexArray(second.back()));
    }
    // The block's end destroyed the mesh while the context is still current; the names were copied
    // beforehand because the getters are gone with it.
    for (std::size_t i = 0; i + 1 < second.size(); ++i) EXPECT_FALSE(glIsBuffer(second[i])) << i;
    EXPECT_FALSE(glIsVertexArray(second.back()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// One live set of buffers per mesh file and program for as long as anyone holds it;
// an empty one (an unreadable file) is the caller's alone; another owner has its own.
TEST_F(MeshBuffersTest, SharedBuffersAreOnePerFileAndProgramWhileHeld) {
    // Same sources but two handles, so sharing has to go by the program object and not by its
    // text.
    const auto shader = program(kMeshVertex, kShadeFragment);
    const auto other = program(kMeshVertex, kShadeFragment);
    SceneAssets assets{pelk::testConsole()};
    int fills = 0;
    // Uploads with shader's handle even when the buffers are asked for under other; the cases look
    // at identity and fill count, not at drawing.
    const auto triangle = [&](MeshBuffers& buffers) {
        ++fills;
        buffers.upload(shader->programHandle(), positions_, zeros3_, zeros2_, indices_);
    };
    const auto nothing = [&](MeshBuffers&) { ++fills; };

    // The first fill, and the reference the cases compare with. It must stay held through the
    // loop, or "same file and program" would fill again.
    std::shared_ptr<MeshBuffers> first = assets.meshBuffers("a.obj", shader->programHandle(), triangle);
    // ask is a callable so that each request happens inside the loop. fillsAfter is a running
    // total that includes the first fill (1, 1, 2, 3, 4), so the order of the cases matters.
    const struct {
        const char* what;
        std::function<std::shared_ptr<MeshBuffers>()> ask;
        bool same;
        int fillsAfter;
    } cases[] = {
        {"same file and program", [&] { return assets.meshBuffers("a.obj", shader->programHandle(), triangle); },
         true, 1},
        {"another program", [&] { return assets.meshBuffers("a.obj", other->programHandle(), triangle); }, false, 2},
        {"another file", [&] { return assets.meshBuffers("b.obj", shader->programHandle(), triangle); }, false, 3},
        {"another owner", [&] {
             // theirs is destroyed on return, so the buffers handed out outlive the SceneAssets
             // they came from.
             SceneAssets theirs{pelk::testConsole()};
             return theirs.meshBuffers("a.obj", shader->programHandle(), triangle);
         },
         false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<MeshBuffers> asked = c.ask();
        EXPECT_EQ(c.same, asked == first);
        EXPECT_EQ(c.fillsAfter, fills);
    }

    // An empty fill is not kept: each demand fills (and reports) again.
    fills = 0;
    // Both results are held at once, so different pointers prove two objects; had the first been
    // released, its address could have come back.
    const std::shared_ptr<MeshBuffers> empty = assets.meshBuffers("c.obj", shader->programHandle(), nothing);
    const std::shared_ptr<MeshBuffers> again = assets.meshBuffers("c.obj", shader->programHandle(), nothing);
    EXPECT_NE(empty, again);
    EXPECT_EQ(2, fills);

    // Gone with the last holder; the next demand fills afresh.
    const GLuint vertexArray = first->vertexArray();
    // The loop's results are already released, so this is the last holder. The vertex array goes
    // although assets still lives, which shows that assets does not keep the buffers alive itself.
    first.reset();
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    fills = 0;
    EXPECT_NE(assets.meshBuffers("a.obj", shader->programHandle(), triangle), nullptr);
    EXPECT_EQ(1, fills);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace pelk::scene
