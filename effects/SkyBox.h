#pragma once
#include "platform/Log.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <string>
#include <vector>

namespace pelk {

class AssetCache;

// A cube of half-size 50 around the camera, cube-mapped from six pictures.
// The caller makes skyBoxProgram current and sets "view" and "projection".
class SkyBox {
public:
    // The shipped faces; log (not owned): where a face that cannot be read is said; with
    // files (setup's) decoded by then on its worker.
    explicit SkyBox(platform::Log& log, AssetCache* files = nullptr);
    // Faces as loadCubeMap takes them.
    SkyBox(const std::vector<std::string>& facePaths, platform::Log& log, AssetCache* files = nullptr);
    ~SkyBox() = default;
    SkyBox(const SkyBox&) = delete;
    SkyBox& operator=(const SkyBox&) = delete;

    // Faces in the order +X, -X, +Y, -Y, +Z, -Z.
    static GlTexture loadCubeMap(const std::vector<std::string>& paths, platform::Log& log,
                                 AssetCache* files = nullptr);
    void draw();

    GLuint cubeTexture() const { return cubeMap.get(); }

private:
    GlVertexArray vertexArray;
    GlBuffer vertexBuffer;
    GlTexture cubeMap;
};

}  // namespace pelk
