#pragma once
#include <GL/glew.h>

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

    GLuint programHandle = 0;
    GLuint vertexHandle = 0;
    GLuint fragmentHandle = 0;

private:
    void loadShader(const std::string& path, GLenum shaderType, GLuint& handle);
    void link();
};

}  // namespace pelk
