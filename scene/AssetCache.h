#pragma once
// Files that game setup would otherwise read again and again (every piece its
// wood pictures and its mesh, every ring its mesh and picture), read once.
// Game setup makes one for its duration and hands it to the loaders (through its
// SceneAssets); without one, every object reads its own files. (GL textures and
// buffers are shared by SceneAssets.)
// Pictures named ahead are decoded on a worker thread while setup does its GL work.
#include "scene/MeshFileCache.h"
#include "scene/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelk {

// The mesh files it keeps are its MeshFileCache part, which needs no GL or picture library.
class AssetCache : public MeshFileCache {
public:
    AssetCache() = default;
    ~AssetCache() override;  // waits for the worker
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    struct Picture {
        int width = 0;
        int height = 0;
        std::unique_ptr<unsigned char[]> pixels;  // loadImageRGBA's layout; null for an unreadable file
        std::vector<MipmapLevel> mipmaps;         // buildMipmapChain of the pixels
    };
    struct WeldedMesh {
        std::vector<std::uint16_t> indices;
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec3> tangents;
        std::vector<glm::vec3> bitangents;
    };

    // Decoded, and its mipmap chain built, on the first request, unreadable files included (they stay silent).
    const Picture& picture(const std::string& path);
    // Starts decoding these pictures, in this order, on one worker thread (the
    // machine may have only one core to spare); picture() then waits only for
    // the one it asks for. Called at most once per cache.
    void prefetchPictures(const std::vector<std::string>& paths);

    // Only successful welds are kept, as with the mesh files.
    const WeldedMesh* weldedMesh(const std::string& path) const;
    void storeWeldedMesh(const std::string& path, WeldedMesh mesh);

private:
    std::map<std::string, Picture> pictures;
    std::map<std::string, std::future<Picture>> pendingPictures;
    std::thread decoder;
    std::map<std::string, WeldedMesh> weldedMeshes;
};

}  // namespace pelk
