#include "scene/SceneObject.h"

#include "scene/MeshReader.h"

namespace pelk::scene {

namespace {
// 16-bit indices name at most this many vertices.
constexpr std::size_t kMaxVertices = 65536;
}  // namespace

SceneObject::SceneObject(const glm::mat4& model) : modelMatrix(model) {}

SceneObject::~SceneObject() = default;

bool SceneObject::loadObjMesh(std::string path, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                              std::vector<glm::vec3>& normals, platform::Log& log, MeshFileCache* files) {
    return readObjMesh(path, positions, uvs, normals, log, files);
}

bool SceneObject::loadObjPositions(std::string path, std::vector<glm::vec3>& positions, platform::Log& log) {
    return readObjPositions(path, positions, log);
}

bool SceneObject::loadStlPositions(std::string path, std::vector<glm::vec3>& positions, platform::Log& log,
                                   MeshFileCache* files) {
    return readStlPositions(path, positions, log, files);
}

void SceneObject::buildSequentialIndex(const std::vector<glm::vec3>& inPositions, const std::vector<glm::vec2>& inUvs,
                                       const std::vector<glm::vec3>& inNormals, std::vector<std::uint16_t>& outIndices,
                                       std::vector<glm::vec3>& outPositions, std::vector<glm::vec2>& outUvs,
                                       std::vector<glm::vec3>& outNormals, platform::Log& log) {
    if (inUvs.size() != inPositions.size() || inNormals.size() != inPositions.size()) {
        log.say(platform::line("Mesh not indexed: ", inPositions.size(), " positions, ", inUvs.size(), " uvs and ",
                               inNormals.size(), " normals"));
        return;
    }
    // Wrapped indices would draw garbage triangles: an empty mesh is better.
    if (outPositions.size() + inPositions.size() > kMaxVertices) {
        log.say(platform::line("Mesh not indexed: ", outPositions.size() + inPositions.size(),
                               " corners exceed the 65536 vertices of 16-bit indices"));
        return;
    }
    for (std::size_t i = 0; i < inPositions.size(); ++i) {
        outPositions.push_back(inPositions[i]);
        outUvs.push_back(inUvs[i]);
        outNormals.push_back(inNormals[i]);
        outIndices.push_back(static_cast<std::uint16_t>(outPositions.size() - 1));
    }
}

}  // namespace pelk::scene
