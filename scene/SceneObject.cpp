/*
 * Gives scene objects their model matrix, forwards mesh loading to the reader functions and builds
 * a plain index with one vertex per corner. The loaders pass on the reader's success flag
 * unchanged.
 */
#include "scene/SceneObject.h"

#include "scene/MeshReader.h"

#include <iostream>

namespace pelk::scene {

namespace {
// 16-bit indices name at most this many vertices.
constexpr std::size_t kMaxVertices = 65536;
}  // namespace

SceneObject::SceneObject(const glm::mat4& model) : modelMatrix(model) {}

SceneObject::~SceneObject() = default;

bool SceneObject::loadObjMesh(std::string path, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                              std::vector<glm::vec3>& normals, MeshFileCache* files) {
    return readObjMesh(path, positions, uvs, normals, files);
}

bool SceneObject::loadObjPositions(std::string path, std::vector<glm::vec3>& positions) {
    return readObjPositions(path, positions);
}

bool SceneObject::loadStlPositions(std::string path, std::vector<glm::vec3>& positions, MeshFileCache* files) {
    return readStlPositions(path, positions, files);
}

// Appends to the out arrays without merging equal corners, so several meshes can be gathered into
// one set. The three vertex arrays must have equal lengths on entry, because new indices are
// counted from outPositions alone.
void SceneObject::buildSequentialIndex(const std::vector<glm::vec3>& inPositions, const std::vector<glm::vec2>& inUvs,
                                       const std::vector<glm::vec3>& inNormals, std::vector<std::uint16_t>& outIndices,
                                       std::vector<glm::vec3>& outPositions, std::vector<glm::vec2>& outUvs,
                                       std::vector<glm::vec3>& outNormals) {
    // The loop reads all three inputs with one counter, so a shorter array would be read past its
    // end. Returning here leaves the outputs as they were.
    if (inUvs.size() != inPositions.size() || inNormals.size() != inPositions.size()) {
        std::cout << "Mesh not indexed: " << inPositions.size() << " positions, " << inUvs.size() << " uvs and "
                  << inNormals.size() << " normals\n";
        return;
    }
    // Wrapped indices would draw garbage triangles: an empty mesh is better.
    if (outPositions.size() + inPositions.size() > kMaxVertices) {
        // Exactly 65536 vertices still pass, as the highest index is then 65535.
        std::cout << "Mesh not indexed: " << outPositions.size() + inPositions.size()
                  << " corners exceed the 65536 vertices of 16-bit indices\n";
        return;
    }
    for (std::size_t i = 0; i < inPositions.size(); ++i) {
        outPositions.push_back(inPositions[i]);
        outUvs.push_back(inUvs[i]);
        outNormals.push_back(inNormals[i]);
        // Taken after the push, so size minus one is the vertex just added. With 4 vertices
        // already present, three new corners get indices 4, 5 and 6.
        outIndices.push_back(static_cast<std::uint16_t>(outPositions.size() - 1));
    }
}

}  // namespace pelk::scene
