#pragma once
#include "scene/GlHandle.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace pelk {

class AssetCache;

// Every live texture made by Texture, in creation order; the filter keys walk it.
// One per owner of the textures (the game, a test), kept past the last of them.
class TextureRegistry {
public:
    TextureRegistry() = default;
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    void add(GLuint name);
    void remove(GLuint name);
    std::vector<GLuint> handles() const { return names; }

    // The filter keys: nearest or linear magnification, nearest or trilinear
    // minification, for every registered texture. No texture, no GL call.
    void setMagnification(bool nearest) const;
    void setMinification(bool nearest) const;

private:
    std::vector<GLuint> names;
};

// A mipmapped, trilinear 2D texture from a picture file. A missing or
// undecodable file gives a registered, empty (0 x 0) texture, silently.
class Texture {
public:
    // Registered in registry, which must outlive it. With files (during setup) the
    // picture is decoded once for every texture of it.
    Texture(const std::string& path, TextureRegistry& registry, AssetCache* files = nullptr);
    ~Texture();  // drops the GL texture from the registry; its handle deletes it
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint handle() const { return texture.get(); }

private:
    TextureRegistry& registry;
    GlTexture texture;
};

// Reads a picture as tightly packed RGBA rows, bottom row first.
// Returns an empty buffer and 0 x 0 when the file cannot be read.
std::unique_ptr<unsigned char[]> loadImageRGBA(const std::string& path, int& width, int& height);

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

}  // namespace pelk
