/*
 * Draws the surroundings as a textured cube seen from inside. Construction uploads the cube and
 * fills a cube map from six pictures, taken from the cache when one is given and loaded directly
 * otherwise. draw then only binds and draws, with the program and matrices the caller has set.
 */
#include "effects/SkyBox.h"

#include "platform/DataPaths.h"
#include "scene/AssetCache.h"
#include "scene/Texture.h"
#include "scene/VertexLayout.h"

namespace pelk {

namespace {

// Two triangles per face, counter-clockwise seen from inside: with back faces
// culled only the inside of the cube is drawn.
const float kCubeVertices[108] = {
    -50, 50,  -50, -50, -50, -50, 50,  -50, -50, 50,  -50, -50, 50,  50,  -50, -50, 50,  -50,  // z = -50
    -50, -50, 50,  -50, -50, -50, -50, 50,  -50, -50, 50,  -50, -50, 50,  50,  -50, -50, 50,   // x = -50
    50,  -50, -50, 50,  -50, 50,  50,  50,  50,  50,  50,  50,  50,  50,  -50, 50,  -50, -50,  // x = 50
    -50, -50, 50,  -50, 50,  50,  50,  50,  50,  50,  50,  50,  50,  -50, 50,  -50, -50, 50,   // z = 50
    -50, 50,  -50, 50,  50,  -50, 50,  50,  50,  50,  50,  50,  -50, 50,  50,  -50, 50,  -50,  // y = 50
    -50, -50, -50, -50, -50, 50,  50,  -50, -50, 50,  -50, -50, -50, -50, 50,  50,  -50, 50,   // y = -50
};

}  // namespace

// The order of this list matters: loadCubeMap assigns faces by index, so right.png becomes +X and
// back.png becomes -Z.
SkyBox::SkyBox(AssetCache* files)
    : SkyBox({data::texture("right.png"), data::texture("left.png"), data::texture("top.png"),
              data::texture("bottom.png"), data::texture("front.png"), data::texture("back.png")},
             files) {}

SkyBox::SkyBox(const std::vector<std::string>& facePaths, AssetCache* files) {
    vertexArray = GlVertexArray::create();
    glBindVertexArray(vertexArray.get());
    vertexBuffer = GlBuffer::create();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCubeVertices), kCubeVertices, GL_STATIC_DRAW);
    // The vertex array bound above keeps this layout, which is why draw binds it and feeds
    // nothing.
    scene::VertexLayout::feed(0, vertexBuffer.get(), 3);

    cubeMap = loadCubeMap(facePaths, files);
    glBindVertexArray(0);
}

GlTexture SkyBox::loadCubeMap(const std::vector<std::string>& paths, AssetCache* files) {
    GlTexture texture = GlTexture::create();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture.get());
    for (size_t i = 0; i < paths.size(); ++i) {
        // A missing picture leaves a 0 x 0 face: the map is incomplete and samples black.
        int width = 0;
        int height = 0;
        // Keeps directly loaded pixels alive until the upload below has copied them. Cached pixels
        // stay the cache's own and are only borrowed through the raw pointer.
        std::unique_ptr<unsigned char[]> ownPixels;
        const unsigned char* pixels = nullptr;
        if (files) {
            // During setup: decoded by then on the cache's worker.
            const AssetCache::Picture& picture = files->picture(paths[i]);
            width = picture.width;
            height = picture.height;
            pixels = picture.pixels.get();
        } else {
            ownPixels = loadImageRGBA(paths[i], width, height);
            pixels = ownPixels.get();
        }
        // The six face targets are consecutive values, so index 0 is +X and index 3 is -Y. The
        // list must therefore hold six paths in face order.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA, width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Linear without mipmaps, because only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Clamping on all three axes keeps texels from a face's opposite edge from bleeding in along
    // the cube's seams.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}

void SkyBox::draw() {
    glBindVertexArray(vertexArray.get());
    // Binds to whichever texture unit is active, so that unit has to be the one the caller's
    // sampler reads.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture());
    // The 108 floats make 36 corners: six faces of two triangles.
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
    // Depth writes are on after this call, even if the caller had turned them off for the sky.
    glDepthMask(GL_TRUE);
}

}  // namespace pelk
