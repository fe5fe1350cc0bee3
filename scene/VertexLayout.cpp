/*
 * Feeds vertex attributes from buffers into the bound vertex array, either by location directly or
 * by name, where a lookup in the program comes first.
 */
#include "scene/VertexLayout.h"

namespace pelk::scene {

void VertexLayout::feed(GLuint location, GLuint buffer, GLint components, GLenum type, GLboolean normalised) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(location);
    // Stride 0 means tightly packed; the null pointer is offset 0 in the buffer bound to
    // GL_ARRAY_BUFFER, so the bind must come first.
    glVertexAttribPointer(location, components, type, normalised, 0, nullptr);
}

void VertexLayout::feedNamed(GLuint programHandle, const char* name, GLuint buffer, GLint components) {
    const GLint location = glGetAttribLocation(programHandle, name);
    if (location < 0) return;
    feed(static_cast<GLuint>(location), buffer, components);
}

}  // namespace pelk::scene
