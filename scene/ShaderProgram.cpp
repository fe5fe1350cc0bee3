/*
 * Builds an OpenGL program from a vertex and a fragment shader file and looks up its uniforms. The
 * constructor creates the program, compiles both shaders and links them, in that order; a step
 * that fails throws a ShaderFailure holding the lines to report, an exit status and a pause flag.
 * A constructed object therefore has a linked program.
 */
#include "scene/ShaderProgram.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk {

namespace {

// The message and the driver's log as two lines (the log may hold line breaks of its own).
[[noreturn]] void failWithShaderLog(const char* message, GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the buffer a valid, empty string when the driver has no log.
    std::vector<GLchar> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    throw ShaderFailure({message, log.data()}, -1, true);
}

[[noreturn]] void failWithProgramLog(const char* message, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    throw ShaderFailure({message, log.data()}, -1, true);
}

}  // namespace

// The base class is initialised before the members, so the first line is copied for what() before
// the list is moved into said. An empty list gives an empty what().
ShaderFailure::ShaderFailure(std::vector<std::string> lines, int status, bool pause)
    : std::runtime_error(lines.empty() ? std::string() : lines.front()),
      said(std::move(lines)),
      exitStatus(status),
      pauses(pause) {}

ShaderProgram::ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath) {
    program = GlProgram::create();
    if (!program) {
        // Unlike the other failures here, which carry status -1 and set the pause flag, this one
        // has status 1 and leaves it off.
        throw ShaderFailure({"ERROR: Could not create Program, "}, 1, false);
    }
    loadShader(vertexPath, GL_VERTEX_SHADER, vertexShader);
    loadShader(fragmentPath, GL_FRAGMENT_SHADER, fragmentShader);
    link();
}

ShaderProgram::~ShaderProgram() = default;

// Asks the driver once per name and remembers the answer. That holds because locations stay fixed
// after linking. A name the program doesn't use is remembered as -1, which glUniform calls
// silently ignore.
GLint ShaderProgram::uniform(const char* name) const {
    const std::string_view key(name);
    const auto found = uniformLocations.find(key);
    if (found != uniformLocations.end()) return found->second;
    const GLint location = glGetUniformLocation(program.get(), name);
    uniformLocations.emplace(key, location);
    return location;
}

void ShaderProgram::loadShader(const std::string& path, GLenum shaderType, GlShader& shader) {
    std::string source;
    {
        // A shader is a few kB; a FIFO or a device in its place must not hang or fill memory.
        constexpr std::size_t maxShaderBytes = 1u << 20;
        int error = 0;
        std::string why;
        if (!platform::readRegularFile(path, maxShaderBytes, source, error, why)) {
            // A file that doesn't exist is reported by path alone; any other error adds its reason
            // in brackets.
            throw ShaderFailure({"Failed to open shader file: " + path + (error == ENOENT ? "" : " (" + why + ")")}, -1,
                                true);
        }
    }

    // The handle goes into the caller's GlShader before anything is checked, so the later throws
    // don't leave it without an owner.
    shader = GlShader(glCreateShader(shaderType));
    const GLuint handle = shader.get();
    if (handle == 0) {
        throw ShaderFailure({"Failed to create shader"}, -1, true);
    }
    const GLchar* text = source.c_str();
    // The null length array tells OpenGL that the text ends at its first zero byte, which c_str()
    // guarantees is there.
    glShaderSource(handle, 1, &text, nullptr);
    glCompileShader(handle);

    GLint compiled = GL_FALSE;
    glGetShaderiv(handle, GL_COMPILE_STATUS, &compiled);
    // glCompileShader returns nothing, so failure shows only in this status.
    if (compiled == GL_FALSE || glIsShader(handle) == GL_FALSE) {
        failWithShaderLog("Failed to compile shader", handle);
    }
}

void ShaderProgram::link() {
    const GLuint programHandle = program.get();
    glAttachShader(programHandle, vertexShader.get());
    glAttachShader(programHandle, fragmentShader.get());
    // This binding takes effect at the next link, so it has to come before glLinkProgram. It sends
    // fragColor to colour output 0.
    glBindFragDataLocation(programHandle, 0, "fragColor");
    glLinkProgram(programHandle);

    GLint linked = GL_FALSE;
    glGetProgramiv(programHandle, GL_LINK_STATUS, &linked);
    // Shaders that compile separately can still fail here, for example when a fragment input
    // doesn't match the vertex output of the same name.
    if (linked == GL_FALSE) {
        failWithProgramLog("Failed to link shader program", programHandle);
    }
}

}  // namespace pelk
