/*
 * Keeps parsed OBJ and STL meshes in two separate maps keyed by the path exactly as given; readers
 * look up first and store after a miss.
 */
#include "scene/MeshFileCache.h"

#include <utility>

namespace pelk {

// The pointer survives later stores of other paths, as std::map never moves its entries.
const MeshFileCache::Corners* MeshFileCache::objMesh(const std::string& path) const {
    const auto found = objMeshes.find(path);
    return found == objMeshes.end() ? nullptr : &found->second;
}

void MeshFileCache::storeObjMesh(const std::string& path, Corners corners) { objMeshes[path] = std::move(corners); }

const std::vector<glm::vec3>* MeshFileCache::stlPositions(const std::string& path) const {
    const auto found = stlMeshes.find(path);
    return found == stlMeshes.end() ? nullptr : &found->second;
}

void MeshFileCache::storeStlPositions(const std::string& path, std::vector<glm::vec3> positions) {
    stlMeshes[path] = std::move(positions);
}

}  // namespace pelk
