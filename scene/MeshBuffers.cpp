#include "scene/MeshBuffers.h"

#include <algorithm>

#include <map>

namespace pelk::scene {

namespace {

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

// A name the program lacks gives -1; skipping it keeps the GL error flag clean.
void attachAttribute(GLuint programHandle, const char* name, GLuint buffer, GLint components) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLint location = glGetAttribLocation(programHandle, name);
    if (location < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void releaseNames(MeshBuffers& mesh) {
    // Never uploaded: nothing to delete, and no GL context may exist.
    if ((mesh.positionBuffer | mesh.indexBuffer | mesh.normalBuffer | mesh.uvBuffer | mesh.tangentBuffer |
         mesh.bitangentBuffer | mesh.vertexArray) == 0) {
        return;
    }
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
    mesh.indexCount = static_cast<GLsizei>(indices.size());

    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);
    attachAttribute(programHandle, "position", mesh.positionBuffer, 3);
    attachAttribute(programHandle, "normal", mesh.normalBuffer, 3);
    attachAttribute(programHandle, "uv", mesh.uvBuffer, 2);
    if (tangents && bitangents) {
        attachAttribute(programHandle, "tangent", mesh.tangentBuffer, 3);
        attachAttribute(programHandle, "bitangent", mesh.bitangentBuffer, 3);
    }
    // Recorded in the vertex array, so draw() needs no element binding of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);

    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Weak, so the shelf never keeps buffers (or their GL names) alive by itself.
std::map<std::string, std::weak_ptr<MeshBuffers>>& meshShelf() {
    // Never destroyed: a holder that outlives static destruction may still release into it.
    static auto* shelf = new std::map<std::string, std::weak_ptr<MeshBuffers>>();
    return *shelf;
}

}  // namespace

std::shared_ptr<MeshBuffers> MeshBuffers::shared(const std::string& path, GLuint programHandle,
                                                 const std::function<void(MeshBuffers&)>& fill) {
    // The vertex array records the program's attribute locations, so the program is part of the key.
    const std::string key = path + '\n' + std::to_string(programHandle);
    std::weak_ptr<MeshBuffers>& slot = meshShelf()[key];
    if (std::shared_ptr<MeshBuffers> live = slot.lock()) return live;
    auto made = std::make_shared<MeshBuffers>();
    fill(*made);
    // An unreadable file is not kept: every object asks (and reports) again, as it would alone.
    if (made->indexCount == 0) {
        meshShelf().erase(key);
        return made;
    }
    made->shelfKey = key;
    slot = made;
    return made;
}

MeshBuffers::~MeshBuffers() {
    if (!shelfKey.empty()) {
        // Only an expired entry is this one's: another may have taken the key since.
        auto& shelf = meshShelf();
        const auto entry = shelf.find(shelfKey);
        if (entry != shelf.end() && entry->second.expired()) shelf.erase(entry);
    }
    releaseNames(*this);
}

void MeshBuffers::upload(GLuint programHandle, const std::vector<glm::vec3>& positions,
                         const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                         const std::vector<std::uint16_t>& indices) {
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
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

void MeshBuffers::drawDepth() const {
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    glDisableVertexAttribArray(0);
}

}  // namespace pelk::scene
