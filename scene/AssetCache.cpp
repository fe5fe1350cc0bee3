#include "scene/AssetCache.h"

#include <utility>

namespace pelk {

namespace {
AssetCache* installed = nullptr;
}  // namespace

AssetCache::AssetCache() : previous(installed) { installed = this; }

AssetCache::~AssetCache() { installed = previous; }

AssetCache* AssetCache::active() { return installed; }

const AssetCache::Picture& AssetCache::picture(const std::string& path) {
    const auto found = pictures.find(path);
    if (found != pictures.end()) return found->second;
    Picture& picture = pictures[path];
    picture.pixels = loadImageRGBA(path, picture.width, picture.height);
    picture.mipmaps = buildMipmapChain(picture.width, picture.height, picture.pixels.get());
    return picture;
}

const AssetCache::Corners* AssetCache::objMesh(const std::string& path) const {
    const auto found = objMeshes.find(path);
    return found == objMeshes.end() ? nullptr : &found->second;
}

void AssetCache::storeObjMesh(const std::string& path, Corners corners) { objMeshes[path] = std::move(corners); }

const std::vector<glm::vec3>* AssetCache::stlPositions(const std::string& path) const {
    const auto found = stlMeshes.find(path);
    return found == stlMeshes.end() ? nullptr : &found->second;
}

void AssetCache::storeStlPositions(const std::string& path, std::vector<glm::vec3> positions) {
    stlMeshes[path] = std::move(positions);
}

const AssetCache::WeldedMesh* AssetCache::weldedMesh(const std::string& path) const {
    const auto found = weldedMeshes.find(path);
    return found == weldedMeshes.end() ? nullptr : &found->second;
}

void AssetCache::storeWeldedMesh(const std::string& path, WeldedMesh mesh) { weldedMeshes[path] = std::move(mesh); }

}  // namespace pelk
