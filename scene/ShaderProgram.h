#pragma once
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <functional>
#include <map>
#include <string>

namespace pelk {

// One linked program from a vertex and a fragment shader file. Any failure
// prints its message and ends the process, so callers never see a broken program.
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
