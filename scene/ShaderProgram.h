#pragma once
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelk {

// A program that could not be built: the lines the player is to read (the message, then
// the driver's log when there is one) and how the process ends for it. The game cannot
// draw without it, so whoever catches it says the lines and ends with status, waiting
// for Enter first when pause is set.
class ShaderFailure : public std::runtime_error {
public:
    ShaderFailure(std::vector<std::string> lines, int status, bool pause);
    const std::vector<std::string>& lines() const { return said; }
    int status() const { return exitStatus; }
    bool pause() const { return pauses; }

private:
    std::vector<std::string> said;
    int exitStatus;
    bool pauses;
};

// One linked program from a vertex and a fragment shader file. Any failure throws a
// ShaderFailure and releases what was made, so callers never hold a broken program.
class ShaderProgram {
public:
    ShaderProgram(const std::string& vertexPath, const std::string& fragmentPath);
    ~ShaderProgram();  // deletes the program, then both shaders
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The location of the named uniform, asked of GL once per name and remembered:
    // draws set the same few uniforms every frame. -1 for a name the program lacks,
    // as GL gives. The program is never linked again, so a location never changes.
    GLint uniform(const char* name) const;

    GLuint programHandle() const { return program.get(); }
    GLuint vertexHandle() const { return vertexShader.get(); }
    GLuint fragmentHandle() const { return fragmentShader.get(); }

private:
    void loadShader(const std::string& path, GLenum shaderType, GlShader& shader);
    void link();

    // Declared before the program, so the program goes first, as GL frees it best.
    GlShader vertexShader;
    GlShader fragmentShader;
    GlProgram program;

    // Looked up by the caller's text without making a string of it.
    mutable std::map<std::string, GLint, std::less<>> uniformLocations;
};

}  // namespace pelk
