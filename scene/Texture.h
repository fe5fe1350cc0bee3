#pragma once
#include "platform/Log.h"
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace pelk {

// A mipmapped, trilinear 2D texture from a picture file. A missing or
// undecodable file gives a registered, empty (0 x 0) texture, silently.
class Texture {
public:
    // log (not owned): where a picture that is there but cannot be read is said.
    Texture(const std::string& path, platform::Log& log);
    ~Texture();  // drops the GL texture from the registry; its handle deletes it
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The one live texture of this picture file, made on first demand: every
    // piece names the same few pictures, and a copy each cost megabytes per piece.
    // It goes with its last user; the next demand reads the file again.
    static std::shared_ptr<Texture> shared(const std::string& path, platform::Log& log);

    GLuint handle() const { return texture.get(); }

private:
    GlTexture texture;
};

// Reads a picture as tightly packed RGBA rows, bottom row first.
// Returns an empty buffer and 0 x 0 when the file cannot be read (said to log unless
// it is missing).
std::unique_ptr<unsigned char[]> loadImageRGBA(const std::string& path, int& width, int& height, platform::Log& log);

// One level of a mipmap chain, in loadImageRGBA's layout.
struct MipmapLevel {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Levels 1, 2, ... down to 1 x 1 below a picture of width x height in
// loadImageRGBA's layout: each texel the rounded mean of a 2 x 2 block of the
// level above (an odd side leaves its last row or column out). Empty for a
// 1 x 1 or an empty picture.
std::vector<MipmapLevel> buildMipmapChain(int width, int height, const unsigned char* pixels);

// Every live texture made by Texture, in creation order; the filter keys walk it.
void registerTexture(GLuint name);
std::vector<GLuint> getTextureHandles();

// The filter keys: nearest or linear magnification, nearest or trilinear
// minification, for every registered texture. No texture, no GL call.
void setMagnificationOfAllTextures(bool nearest);
void setMinificationOfAllTextures(bool nearest);

}  // namespace pelk
