#pragma once
// Mesh files that many objects read (every piece its collision mesh, every ring its
// torus), read once by the readers given this cache. Without one, every object reads
// its own files. Only successful reads are kept: a failing file is read (and reported)
// again by every object that asks for it, as without the cache.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace pelk {

class MeshFileCache {
public:
    // Not shared between threads: a course proven on a worker reads its own files.
    MeshFileCache() = default;
    virtual ~MeshFileCache() = default;
    MeshFileCache(const MeshFileCache&) = delete;
    MeshFileCache& operator=(const MeshFileCache&) = delete;

    struct Corners {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec3> normals;
    };

    const Corners* objMesh(const std::string& path) const;
    void storeObjMesh(const std::string& path, Corners corners);
    const std::vector<glm::vec3>* stlPositions(const std::string& path) const;
    void storeStlPositions(const std::string& path, std::vector<glm::vec3> positions);

private:
    std::map<std::string, Corners> objMeshes;
    std::map<std::string, std::vector<glm::vec3>> stlMeshes;
};

}  // namespace pelk
