#pragma once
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
    // The shipped faces; with files (setup's) decoded by then on its worker.
    explicit SkyBox(AssetCache* files = nullptr);
    // Faces as loadCubeMap takes them.
    explicit SkyBox(const std::vector<std::string>& facePaths, AssetCache* files = nullptr);
    ~SkyBox() = default;
    SkyBox(const SkyBox&) = delete;
    SkyBox& operator=(const SkyBox&) = delete;

    // Faces in the order +X, -X, +Y, -Y, +Z, -Z.
    static GlTexture loadCubeMap(const std::vector<std::string>& paths, AssetCache* files = nullptr);
    void draw();

    GLuint cubeTexture() const { return cubeMap.get(); }

private:
    GlVertexArray vertexArray;
    GlBuffer vertexBuffer;
    GlTexture cubeMap;
};

}  // namespace pelk
