// The normal-mapped programs bend the surface the way the normal map says, whatever
// the orientation or mirroring of the uv layout (the OBJ reader flips v).
#include "scene/MeshToolkit.h"
#include "scene/ShaderProgram.h"
#include "tests/support/GlContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

namespace pelk {
namespace {

GLuint makeTexture(const glm::u8vec4& texel) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// A 2 x 2 square at y = 0 facing up, with uv axes along the given world directions.
class LitSquare {
public:
    LitSquare(GLuint program, const glm::vec3& uAxis, const glm::vec3& vAxis) {
        const glm::vec3 corners[6] = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
        std::vector<glm::vec3> positions(corners, corners + 6), normals(6, glm::vec3(0, 1, 0)), tangents, bitangents;
        std::vector<glm::vec2> uvs;
        for (const glm::vec3& p : positions) uvs.emplace_back(0.5f + 0.5f * glm::dot(p, uAxis), 0.5f + 0.5f * glm::dot(p, vAxis));
        scene::buildTangentFrames(positions, uvs, normals, tangents, bitangents);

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
    void addAttribute(GLuint program, const char* name, const void* data, int components) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        buffers.push_back(buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 6 * components * sizeof(float), data, GL_STATIC_DRAW);
        const GLint location = glGetAttribLocation(program, name);
        ASSERT_GE(location, 0) << name << " was optimised away";
        glEnableVertexAttribArray(location);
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
        const GLuint p = program.programHandle;
        glUseProgram(p);
        const glm::mat4 view = glm::lookAt(glm::vec3(0, 4, 0), glm::vec3(0), glm::vec3(0, 0, -1));
        const glm::mat4 projection = glm::perspective(glm::radians(30.0f), 1.0f, 0.1f, 10.0f);
        // Far outside the shadow map: fully lit.
        const glm::mat4 outsideShadowMap = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 10.0f, 0.0f));
        glUniformMatrix4fv(glGetUniformLocation(p, "M"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
        glUniformMatrix4fv(glGetUniformLocation(p, "V"), 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(glGetUniformLocation(p, "P"), 1, GL_FALSE, glm::value_ptr(projection));
        glUniformMatrix4fv(glGetUniformLocation(p, "depthBiasVP"), 1, GL_FALSE, glm::value_ptr(outsideShadowMap));
        glUniform3fv(glGetUniformLocation(p, "lightPosWorld"), 1, glm::value_ptr(lampPosition));
        glUniform1i(glGetUniformLocation(p, "DiffuseTextureSampler"), 0);
        glUniform1i(glGetUniformLocation(p, "NormalTextureSampler"), 1);
        glUniform1i(glGetUniformLocation(p, "shadowMap"), 4);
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
            const LitSquare square(program.programHandle, layout.uAxis, layout.vAxis);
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

}  // namespace
}  // namespace pelk
