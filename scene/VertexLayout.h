#pragma once
// Feeding vertex attributes from buffers, in the bound vertex array: every
// buffer here holds its values tightly packed from its start.
#include <GL/glew.h>

namespace pelk::scene {

class VertexLayout {
public:
    // Attribute `location` reads `components` values a vertex from `buffer` (floats,
    // or normalised bytes and the like with `type` and `normalised`) and is enabled.
    // Leaves the buffer bound to GL_ARRAY_BUFFER.
    static void feed(GLuint location, GLuint buffer, GLint components, GLenum type = GL_FLOAT,
                     GLboolean normalised = GL_FALSE);
    // The same for the program's attribute of that name. A name the program lacks
    // (-1) is skipped, keeping the GL error flag clean.
    static void feedNamed(GLuint programHandle, const char* name, GLuint buffer, GLint components);
};

}  // namespace pelk::scene
