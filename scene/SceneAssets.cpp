#include "scene/SceneAssets.h"

namespace pelk {

std::shared_ptr<Texture> SceneAssets::texture(const std::string& path) {
    return textureCache.obtain(path, [this, &path] { return std::make_unique<Texture>(path, registry, setupFiles); });
}

std::shared_ptr<scene::MeshBuffers> SceneAssets::meshBuffers(const std::string& path, GLuint programHandle,
                                                             const std::function<void(scene::MeshBuffers&)>& fill) {
    return meshCache.obtain(
        {path, programHandle},
        [&fill] {
            auto made = std::make_unique<scene::MeshBuffers>();
            fill(*made);
            return made;
        },
        // An unreadable file is not kept: every object asks (and reports) again, as it would alone.
        [](const scene::MeshBuffers& made) { return made.indexCount != 0; });
}

}  // namespace pelk
