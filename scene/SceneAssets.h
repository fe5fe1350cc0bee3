#pragma once
// What the objects drawn in one GL context share: the one live texture of each
// picture file and the one live set of buffers of each mesh file (every piece
// names the same few, and a copy each cost megabytes per piece), the registry of
// live textures the filter keys walk, and, while setup runs, the files it reads
// once. Its owner (the game, a test) makes it before the objects that use it and
// keeps it past the last of them.
#include "platform/SharedCache.h"
#include "scene/MeshBuffers.h"
#include "scene/Texture.h"

#include <GL/glew.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pelk {

class AssetCache;

class SceneAssets {
public:
    SceneAssets() = default;
    SceneAssets(const SceneAssets&) = delete;
    SceneAssets& operator=(const SceneAssets&) = delete;

    // The picture's live texture, made on first demand. It goes with its last
    // user; the next demand reads the file again.
    std::shared_ptr<Texture> texture(const std::string& path);

    // The mesh file's live buffers laid out for a program, filled (by an upload)
    // on first demand: every object of a kind draws the same triangles from its own
    // model matrix. They go with their last user. Buffers without triangles (an
    // unreadable file) are the caller's alone.
    std::shared_ptr<scene::MeshBuffers> meshBuffers(const std::string& path, GLuint programHandle,
                                                    const std::function<void(scene::MeshBuffers&)>& fill);

    TextureRegistry& textures() { return registry; }

    // The cache setup reads its pictures and meshes through while it runs (not
    // owned; null outside setup).
    void useSetupFiles(AssetCache* files) { setupFiles = files; }
    AssetCache* files() const { return setupFiles; }

private:
    // First, so that it outlives the textures the cache below lets go of.
    TextureRegistry registry;
    SharedCache<std::string, Texture> textureCache;
    // The vertex array records the program's attribute locations, so the program is part of the key.
    SharedCache<std::pair<std::string, GLuint>, scene::MeshBuffers> meshCache;
    AssetCache* setupFiles = nullptr;
};

}  // namespace pelk
