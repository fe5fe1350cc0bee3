/*
 * Copies a mesh into GL buffers and draws it as indexed triangles. Both upload overloads meet in
 * uploadLayout, which fills the buffers and then records their layout in a vertex array. draw()
 * relies on that recording, and so on the attribute locations of the program given at upload.
 * drawDepth() goes round it and needs only positions and indices. The GL context must be current
 * throughout.
 */
#include "scene/MeshBuffers.h"

#include "scene/VertexLayout.h"

#include <algorithm>

namespace pelk::scene {

namespace {

// The size is given in bytes: 100 glm::vec3 make 1200. The handle moves out to the caller, so the
// GL name outlives this function.
template <typename T>
GlBuffer makeArrayBuffer(const std::vector<T>& elements) {
    GlBuffer buffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(T)), elements.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

}  // namespace

void MeshBuffers::uploadLayout(GLuint programHandle, const std::vector<glm::vec3>& positions,
                               const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                               const std::vector<glm::vec3>* tangents, const std::vector<glm::vec3>* bitangents,
                               const std::vector<std::uint16_t>& indices) {
    // Starts from 0 so an earlier mesh leaves no trace: vertices (3, 4, 0) and (1, 0, 0) give 5,
    // and an empty mesh gives 0.
    radius = 0.0f;
    for (const glm::vec3& p : positions) radius = std::max(radius, glm::length(p));
    // A second upload replaces the first: each assignment deletes the name it replaces.
    positionBufferHandle = makeArrayBuffer(positions);
    normalBufferHandle = makeArrayBuffer(normals);
    uvBufferHandle = makeArrayBuffer(uvs);
    if (tangents && bitangents) {
        tangentBufferHandle = makeArrayBuffer(*tangents);
        bitangentBufferHandle = makeArrayBuffer(*bitangents);
    } else {
        // Without this, a textured upload after a normal-mapped one would keep the old tangent
        // buffers alive.
        tangentBufferHandle.reset();
        bitangentBufferHandle.reset();
    }

    indexBufferHandle = GlBuffer::create();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Counts indices, not triangles: two triangles give 6.
    indexCount = static_cast<GLsizei>(indices.size());

    // A fresh vertex array has no attributes enabled, so none from an earlier upload can linger.
    vertexArrayHandle = GlVertexArray::create();
    glBindVertexArray(vertexArray());
    VertexLayout::feedNamed(programHandle, "position", positionBuffer(), 3);
    VertexLayout::feedNamed(programHandle, "normal", normalBuffer(), 3);
    VertexLayout::feedNamed(programHandle, "uv", uvBuffer(), 2);
    if (tangents && bitangents) {
        VertexLayout::feedNamed(programHandle, "tangent", tangentBuffer(), 3);
        VertexLayout::feedNamed(programHandle, "bitangent", bitangentBuffer(), 3);
    }
    // Recorded in the vertex array, so draw() needs no element binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer());

    // The vertex array is unbound first: unbinding the element buffer while it was still bound
    // would erase the index buffer just recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}


void MeshBuffers::upload(GLuint programHandle, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                         const std::vector<std::uint16_t>& indices) {
    uploadLayout(programHandle, positions, normals, uvs, nullptr, nullptr, indices);
}

void MeshBuffers::upload(GLuint programHandle, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                         const std::vector<glm::vec3>& tangents, const std::vector<glm::vec3>& bitangents,
                         const std::vector<std::uint16_t>& indices) {
    uploadLayout(programHandle, positions, normals, uvs, &tangents, &bitangents, indices);
}

void MeshBuffers::draw() const {
    glBindVertexArray(vertexArray());
    // With an element buffer bound, the last argument is a byte offset into it, so nullptr means
    // from the first index.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

// The depth program must read its position from location 0. The index buffer stays bound in the
// caller's vertex array afterwards; only attribute 0 is switched off.
void MeshBuffers::drawDepth() const {
    VertexLayout::feed(0, positionBuffer(), 3);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer());
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glDisableVertexAttribArray(0);
}

}  // namespace pelk::scene
