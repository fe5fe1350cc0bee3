/*
 * Puts a mesh into GL buffers and a vertex array, and shares the result between objects that name
 * the same file and program. Both upload() overloads end in uploadLayout(), which measures the
 * radius, drops old names, fills the buffers and records the attribute setup. draw() then needs
 * only the vertex array, while drawDepth() bypasses it and feeds positions alone. Uploading,
 * drawing and releasing an uploaded mesh need a current GL context.
 */
#include "scene/MeshBuffers.h"

#include "platform/SharedCache.h"
#include "scene/VertexLayout.h"

#include <algorithm>
#include <utility>

namespace pelk::scene {

namespace {

// An empty list still gets a buffer name, with zero bytes behind it.
template <typename T>
GLuint makeArrayBuffer(const std::vector<T>& elements) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(elements.size() * sizeof(T)), elements.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

// Shared by the destructor and by repeated uploads. The names are zeroed after deletion, so a
// second call takes the early return instead of deleting names GL may have handed out again.
void releaseNames(MeshBuffers& mesh) {
    // Never uploaded: nothing to delete, and no GL context may exist.
    if ((mesh.positionBuffer | mesh.indexBuffer | mesh.normalBuffer | mesh.uvBuffer | mesh.tangentBuffer |
         mesh.bitangentBuffer | mesh.vertexArray) == 0) {
        return;
    }
    // GL ignores the name 0, so a mesh without tangent buffers needs no separate path here.
    glDeleteBuffers(1, &mesh.positionBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.normalBuffer);
    glDeleteBuffers(1, &mesh.uvBuffer);
    glDeleteBuffers(1, &mesh.tangentBuffer);
    glDeleteBuffers(1, &mesh.bitangentBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh.positionBuffer = mesh.indexBuffer = mesh.normalBuffer = mesh.uvBuffer = 0;
    mesh.tangentBuffer = mesh.bitangentBuffer = mesh.vertexArray = 0;
    mesh.indexCount = 0;
}

// Both layouts: tangents and bitangents are null for the textured one.
void uploadLayout(MeshBuffers& mesh, GLuint programHandle, const std::vector<glm::vec3>& positions,
                  const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                  const std::vector<glm::vec3>* tangents, const std::vector<glm::vec3>* bitangents,
                  const std::vector<std::uint16_t>& indices) {
    // The radius is measured from the model's origin, not from the mesh's centre: vertices (1,0,0)
    // and (3,4,0) give 5. Without vertices it stays 0.
    mesh.radius = 0.0f;
    for (const glm::vec3& p : positions) mesh.radius = std::max(mesh.radius, glm::length(p));
    // A second upload replaces the first instead of leaking its names.
    releaseNames(mesh);
    mesh.positionBuffer = makeArrayBuffer(positions);
    mesh.normalBuffer = makeArrayBuffer(normals);
    mesh.uvBuffer = makeArrayBuffer(uvs);
    if (tangents && bitangents) {
        mesh.tangentBuffer = makeArrayBuffer(*tangents);
        mesh.bitangentBuffer = makeArrayBuffer(*bitangents);
    }

    glGenBuffers(1, &mesh.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Counts indices, not triangles: two triangles give 6. The indices are 16 bits wide, so one
    // mesh can address at most 65536 vertices.
    mesh.indexCount = static_cast<GLsizei>(indices.size());

    glGenVertexArrays(1, &mesh.vertexArray);
    // Must be bound before the attributes are fed, because GL stores their pointers and enabled
    // state in the bound vertex array.
    glBindVertexArray(mesh.vertexArray);
    VertexLayout::feedNamed(programHandle, "position", mesh.positionBuffer, 3);
    VertexLayout::feedNamed(programHandle, "normal", mesh.normalBuffer, 3);
    VertexLayout::feedNamed(programHandle, "uv", mesh.uvBuffer, 2);
    if (tangents && bitangents) {
        VertexLayout::feedNamed(programHandle, "tangent", mesh.tangentBuffer, 3);
        VertexLayout::feedNamed(programHandle, "bitangent", mesh.bitangentBuffer, 3);
    }
    // Recorded in the vertex array, so draw() needs no element binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);

    // The vertex array is unbound first: clearing the element binding while it was still bound
    // would erase the index buffer just recorded in it.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The vertex array records the program's attribute locations, so the program is part of the key.
using MeshCache = SharedCache<std::pair<std::string, GLuint>, MeshBuffers>;

// Built on the first request, so it does not depend on the order in which globals are initialised.
MeshCache& meshCache() {
    static MeshCache cache;
    return cache;
}

}  // namespace

// fill runs only when no live mesh has this key, and it runs under the cache's lock, so it must
// not call shared() itself. It has to upload into the mesh it is given: a mesh left with no
// indices goes to this caller but is not cached.
std::shared_ptr<MeshBuffers> MeshBuffers::shared(const std::string& path, GLuint programHandle,
                                                 const std::function<void(MeshBuffers&)>& fill) {
    return meshCache().obtain(
        {path, programHandle},
        [&fill] {
            // Capturing fill by reference is enough, since the maker runs before obtain() returns.
            auto made = std::make_unique<MeshBuffers>();
            fill(*made);
            return made;
        },
        // An unreadable file is not kept: every object asks (and reports) again, as it would alone.
        [](const MeshBuffers& made) { return made.indexCount != 0; });
}

MeshBuffers::~MeshBuffers() { releaseNames(*this); }

void MeshBuffers::upload(GLuint programHandle, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                         const std::vector<std::uint16_t>& indices) {
    // The two nulls select the layout without tangents.
    uploadLayout(*this, programHandle, positions, normals, uvs, nullptr, nullptr, indices);
}

void MeshBuffers::upload(GLuint programHandle, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                         const std::vector<glm::vec3>& tangents, const std::vector<glm::vec3>& bitangents,
                         const std::vector<std::uint16_t>& indices) {
    uploadLayout(*this, programHandle, positions, normals, uvs, &tangents, &bitangents, indices);
}

void MeshBuffers::draw() const {
    glBindVertexArray(vertexArray);
    // The null pointer is a byte offset of 0 into the index buffer recorded in the vertex array,
    // not a client-side array.
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

// Sends positions to attribute 0 whatever program is in use, so a depth program must read its
// position at location 0. This mesh's vertex array is not bound here, which is why the index
// buffer has to be bound by hand.
void MeshBuffers::drawDepth() const {
    VertexLayout::feed(0, positionBuffer, 3);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glDisableVertexAttribArray(0);
}

}  // namespace pelk::scene
