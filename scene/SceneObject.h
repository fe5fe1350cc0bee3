#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pelk {
class MeshFileCache;
}  // namespace pelk

namespace pelk::scene {

// Base of every positioned, drawn object: a model matrix (column 3 is the
// position) and the shared mesh readers.
class SceneObject {
public:
    explicit SceneObject(const glm::mat4& modelMatrix);
    virtual ~SceneObject();

    virtual void update(float deltaTime) = 0;
    virtual void draw() = 0;
    // Positions-only draw for the shadow pass (attribute 0).
    virtual void drawDepth() = 0;
    // Radius, in the object's own units, of a sphere about its origin holding all it
    // draws; negative when unknown, so passes that skip what is out of reach draw it.
    virtual float boundingRadius() const { return -1.0f; }

    // One position/uv/normal per triangle corner; see MeshReader.h (files: read once through it).
    bool loadObjMesh(std::string path, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                     std::vector<glm::vec3>& normals, MeshFileCache* files = nullptr);
    bool loadObjPositions(std::string path, std::vector<glm::vec3>& positions);
    bool loadStlPositions(std::string path, std::vector<glm::vec3>& positions, MeshFileCache* files = nullptr);
    virtual void buildSequentialIndex(const std::vector<glm::vec3>& inPositions, const std::vector<glm::vec2>& inUvs,
                                      const std::vector<glm::vec3>& inNormals, std::vector<std::uint16_t>& outIndices,
                                      std::vector<glm::vec3>& outPositions, std::vector<glm::vec2>& outUvs,
                                      std::vector<glm::vec3>& outNormals);

    glm::mat4 modelMatrix;
};

}  // namespace pelk::scene
