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
    programHandle = glCreateProgram();
    if (programHandle == 0) {
        std::cout << "ERROR: Could not create Program, " << std::endl;
        platform::fatalExit(1, false);
    }
    loadShader(vertexPath, GL_VERTEX_SHADER, vertexHandle);
    loadShader(fragmentPath, GL_FRAGMENT_SHADER, fragmentHandle);
    link();
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(programHandle);
    glDeleteShader(vertexHandle);
    glDeleteShader(fragmentHandle);
}

GLint ShaderProgram::uniform(const char* name) const {
    const std::string_view key(name);
    const auto found = uniformLocations.find(key);
    if (found != uniformLocations.end()) return found->second;
    const GLint location = glGetUniformLocation(programHandle, name);
    uniformLocations.emplace(key, location);
    return location;
}

void ShaderProgram::loadShader(const std::string& path, GLenum shaderType, GLuint& handle) {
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

    handle = glCreateShader(shaderType);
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
    glAttachShader(programHandle, vertexHandle);
    glAttachShader(programHandle, fragmentHandle);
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
