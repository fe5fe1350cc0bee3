#include "scene/ShaderProgram.h"

#include "platform/Console.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <iostream>
#include <iterator>
#include <string_view>
#include <vector>

namespace pelk {

namespace {

// Prints the message and the driver's log as two lines; the log buffer is gone on return,
// before the caller ends the process.
void printWithShaderLog(const char* message, GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    std::cout << message << std::endl;
    std::cout << log.data() << std::endl;
}

void printWithProgramLog(const char* message, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> log(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    std::cout << message << std::endl;
    std::cout << log.data() << std::endl;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath) {
    program = GlProgram::create();
    if (!program) {
        std::cout << "ERROR: Could not create Program, " << std::endl;
        platform::fatalExit(1, false);
    }
    loadShader(vertexPath, GL_VERTEX_SHADER, vertexShader);
    loadShader(fragmentPath, GL_FRAGMENT_SHADER, fragmentShader);
    link();
}

ShaderProgram::~ShaderProgram() = default;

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
            std::cout << "Failed to open shader file: " << path << (error == ENOENT ? "" : " (" + why + ")") << std::endl;
            platform::fatalExit(-1);
        }
    }

    shader = GlShader(glCreateShader(shaderType));
    const GLuint handle = shader.get();
    if (handle == 0) {
        std::cout << "Failed to create shader" << std::endl;
        platform::fatalExit(-1);
    }
    const GLchar* text = source.c_str();
    glShaderSource(handle, 1, &text, nullptr);
    glCompileShader(handle);

    GLint compiled = GL_FALSE;
    glGetShaderiv(handle, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE || glIsShader(handle) == GL_FALSE) {
        printWithShaderLog("Failed to compile shader", handle);
        platform::fatalExit(-1);
    }
}

void ShaderProgram::link() {
    const GLuint programHandle = program.get();
    glAttachShader(programHandle, vertexShader.get());
    glAttachShader(programHandle, fragmentShader.get());
    glBindFragDataLocation(programHandle, 0, "fragColor");
    glLinkProgram(programHandle);

    GLint linked = GL_FALSE;
    glGetProgramiv(programHandle, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        printWithProgramLog("Failed to link shader program", programHandle);
        platform::fatalExit(-1);
    }
}

}  // namespace pelk
