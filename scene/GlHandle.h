#pragma once
// One GL name owned by one object: made (or adopted) once, moved, never copied,
// deleted in the destructor. A handle moved from holds 0 and deletes nothing.
#include <GL/glew.h>

#include <utility>

namespace pelk {

template <class Kind>
class GlHandle {
public:
    GlHandle() = default;
    // Takes over a name made elsewhere (glCreateShader, a loader's texture).
    explicit GlHandle(GLuint adopted) : name(adopted) {}
    ~GlHandle() { reset(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : name(std::exchange(other.name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            reset();
            name = std::exchange(other.name, 0);
        }
        return *this;
    }

    // A fresh name of this kind.
    static GlHandle create() { return GlHandle(Kind::make()); }

    GLuint get() const { return name; }
    explicit operator bool() const { return name != 0; }

    // Deletes the name now; the handle holds 0 after.
    void reset() {
        if (name != 0) Kind::free(name);
        name = 0;
    }

private:
    GLuint name = 0;
};

// One name from a glGen* call.
inline GLuint genOne(void(GLAPIENTRY* gen)(GLsizei, GLuint*)) {
    GLuint n = 0;
    gen(1, &n);
    return n;
}

struct GlBufferKind {
    static GLuint make() { return genOne(glGenBuffers); }
    static void free(GLuint n) { glDeleteBuffers(1, &n); }
};

struct GlVertexArrayKind {
    static GLuint make() { return genOne(glGenVertexArrays); }
    static void free(GLuint n) { glDeleteVertexArrays(1, &n); }
};

struct GlTextureKind {
    static GLuint make() { return genOne(glGenTextures); }
    static void free(GLuint n) { glDeleteTextures(1, &n); }
};

struct GlFramebufferKind {
    static GLuint make() { return genOne(glGenFramebuffers); }
    static void free(GLuint n) { glDeleteFramebuffers(1, &n); }
};

struct GlRenderbufferKind {
    static GLuint make() { return genOne(glGenRenderbuffers); }
    static void free(GLuint n) { glDeleteRenderbuffers(1, &n); }
};

struct GlProgramKind {
    static GLuint make() { return glCreateProgram(); }
    static void free(GLuint n) { glDeleteProgram(n); }
};

// No make(): a shader needs its stage, so it is adopted from glCreateShader.
struct GlShaderKind {
    static void free(GLuint n) { glDeleteShader(n); }
};

using GlBuffer = GlHandle<GlBufferKind>;
using GlVertexArray = GlHandle<GlVertexArrayKind>;
using GlTexture = GlHandle<GlTextureKind>;
using GlFramebuffer = GlHandle<GlFramebufferKind>;
using GlRenderbuffer = GlHandle<GlRenderbufferKind>;
using GlProgram = GlHandle<GlProgramKind>;
using GlShader = GlHandle<GlShaderKind>;

}  // namespace pelk
