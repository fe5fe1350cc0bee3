#pragma once
// The GPU side of a mesh-bearing scene object: one buffer per attribute,
// locations looked up by name in the object's program, the index buffer
// recorded in the vertex array. Owns every GL name it creates.
#include "scene/GlHandle.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk::scene {

class MeshBuffers {
public:
    MeshBuffers() = default;
    ~MeshBuffers() = default;  // every name with its handle
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // Textured layout: "position", "normal", "uv".
    void upload(GLuint programHandle, const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                const std::vector<glm::vec2>& uvs, const std::vector<std::uint16_t>& indices);
    // Normal-mapped layout: adds "tangent" and "bitangent".
    void upload(GLuint programHandle, const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                const std::vector<glm::vec2>& uvs, const std::vector<glm::vec3>& tangents,
                const std::vector<glm::vec3>& bitangents, const std::vector<std::uint16_t>& indices);

    // Binds the vertex array, draws the indexed triangles, unbinds.
    void draw() const;
    // Feeds attribute 0 from the positions into the caller's bound vertex array.
    void drawDepth() const;

    GLuint vertexArray() const { return vertexArrayHandle.get(); }
    GLuint positionBuffer() const { return positionBufferHandle.get(); }
    GLuint normalBuffer() const { return normalBufferHandle.get(); }
    GLuint uvBuffer() const { return uvBufferHandle.get(); }
    GLuint indexBuffer() const { return indexBufferHandle.get(); }
    GLuint tangentBuffer() const { return tangentBufferHandle.get(); }
    GLuint bitangentBuffer() const { return bitangentBufferHandle.get(); }

    GLsizei indexCount = 0;
    float radius = 0.0f;  // of the sphere about the mesh's origin that holds every vertex

private:
    // Both layouts: tangents and bitangents are null for the textured one.
    void uploadLayout(GLuint programHandle, const std::vector<glm::vec3>& positions,
                      const std::vector<glm::vec3>& normals, const std::vector<glm::vec2>& uvs,
                      const std::vector<glm::vec3>* tangents, const std::vector<glm::vec3>* bitangents,
                      const std::vector<std::uint16_t>& indices);

    GlBuffer positionBufferHandle;
    GlBuffer normalBufferHandle;
    GlBuffer uvBufferHandle;
    GlBuffer tangentBufferHandle;
    GlBuffer bitangentBufferHandle;
    GlBuffer indexBufferHandle;
    GlVertexArray vertexArrayHandle;
};

}  // namespace pelk::scene
