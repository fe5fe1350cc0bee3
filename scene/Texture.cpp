#include "scene/Texture.h"

#include "platform/RegularFile.h"
#include "scene/AssetCache.h"

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace pelk {

namespace {

void initialiseFreeImage() {
    // Reference counted by the library, and its shared build already does it on load.
    static const bool initialised = [] {
        FreeImage_Initialise(FALSE);
        return true;
    }();
    (void)initialised;
}

std::uint32_t texelAt(const unsigned char* bytes) {
    std::uint32_t texel = 0;
    std::memcpy(&texel, bytes, 4);
    return texel;
}

// Rounded mean of four texels for each of their four bytes, two bytes at a time
// in the 16-bit halves of a word (four bytes sum to at most 1022, so no half
// spills into the next).
std::uint32_t meanOfFour(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    constexpr std::uint32_t halves = 0x00FF00FFu;
    constexpr std::uint32_t rounding = 0x00020002u;
    const std::uint32_t even = (a & halves) + (b & halves) + (c & halves) + (d & halves) + rounding;
    const std::uint32_t odd =
        ((a >> 8) & halves) + ((b >> 8) & halves) + ((c >> 8) & halves) + ((d >> 8) & halves) + rounding;
    return ((even >> 2) & halves) | (((odd >> 2) & halves) << 8);
}

}  // namespace

Texture::Texture(const std::string& path, TextureRegistry& textures, AssetCache* files) : registry(textures) {
    texture = GlTexture::create();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle());
    // Registered before reading, so an unreadable picture still gets its filter switched.
    registry.add(handle());

    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> ownPixels;
    std::vector<MipmapLevel> ownMipmaps;
    const unsigned char* pixels = nullptr;
    const std::vector<MipmapLevel>* mipmaps = nullptr;
    if (files) {
        // During setup: the same picture decoded once for every object that names it.
        const AssetCache::Picture& picture = files->picture(path);
        width = picture.width;
        height = picture.height;
        pixels = picture.pixels.get();
        mipmaps = &picture.mipmaps;
    } else {
        ownPixels = loadImageRGBA(path, width, height);
        pixels = ownPixels.get();
        ownMipmaps = buildMipmapChain(width, height, pixels);
        mipmaps = &ownMipmaps;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The full chain of box-filtered levels, made here rather than by
    // glGenerateMipmap: llvmpipe compiles a blit shader at the first
    // glGenerateMipmap of every process (about 0.1 s of CPU, most of a second of
    // waiting on a busy machine) and then blits every level.
    GLint level = 1;
    for (const MipmapLevel& mipmap : *mipmaps) {
        glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA, mipmap.width, mipmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     mipmap.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
}

// Drop the name as well, or the filter keys would bind a deleted (or reused) name.
Texture::~Texture() { registry.remove(handle()); }

std::unique_ptr<unsigned char[]> loadImageRGBA(const std::string& path, int& width, int& height) {
    initialiseFreeImage();
    width = 0;
    height = 0;

    // Read through the bounded reader: a FIFO or device in a picture's place must neither
    // block nor fill memory; FreeImage then decodes from memory.
    constexpr std::size_t maxPictureBytes = 64u << 20;
    std::string bytes;
    int error = 0;
    std::string why;
    if (!platform::readRegularFile(path, maxPictureBytes, bytes, error, why)) {
        // A missing picture leaves its texture blank, as it always has; anything else is said.
        if (error != ENOENT) std::cout << "Picture " << path << " not used: " << why << std::endl;
        return nullptr;
    }
    if (bytes.empty()) return nullptr;
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    if (!memory) return nullptr;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    FIBITMAP* loaded = format == FIF_UNKNOWN ? nullptr : FreeImage_LoadFromMemory(format, memory, 0);
    FreeImage_CloseMemory(memory);
    if (!loaded) return nullptr;
    // 24- and 32-bit pictures (every shipped one) are read as they are: converting
    // them to 32 bits first would only allocate, clear and copy a second bitmap.
    // Palette and grey pictures go through FreeImage's conversion.
    const unsigned bitsPerPixel = FreeImage_GetBPP(loaded);
    const bool direct = FreeImage_GetImageType(loaded) == FIT_BITMAP && (bitsPerPixel == 24 || bitsPerPixel == 32);
    FIBITMAP* converted = direct ? loaded : FreeImage_ConvertTo32Bits(loaded);
    if (!direct) FreeImage_Unload(loaded);
    if (!converted) return nullptr;

    width = static_cast<int>(FreeImage_GetWidth(converted));
    height = static_cast<int>(FreeImage_GetHeight(converted));
    const BYTE* bits = FreeImage_GetBits(converted);
    const size_t pitch = FreeImage_GetPitch(converted);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (!bits || width <= 0 || height <= 0) {
        FreeImage_Unload(converted);
        width = 0;
        height = 0;
        return nullptr;
    }

    // FreeImage stores B, G, R (, A) per pixel and the bottom row first; GL wants
    // R, G, B, A and takes the first row as t = 0, so only the channels move.
    // Without an alpha channel the picture is opaque.
    const size_t sourceStep = FreeImage_GetBPP(converted) / 8;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * static_cast<size_t>(height)]);
    for (int y = 0; y < height; ++y) {
        const BYTE* source = bits + pitch * static_cast<size_t>(y);
        unsigned char* target = pixels.get() + rowBytes * static_cast<size_t>(y);
        if (sourceStep == 4) {
            for (size_t i = 0; i < rowBytes; i += 4) {
                target[i + 0] = source[i + 2];
                target[i + 1] = source[i + 1];
                target[i + 2] = source[i + 0];
                target[i + 3] = source[i + 3];
            }
        } else {
            for (size_t i = 0; i < rowBytes; i += 4, source += 3) {
                target[i + 0] = source[2];
                target[i + 1] = source[1];
                target[i + 2] = source[0];
                target[i + 3] = 255;
            }
        }
    }
    FreeImage_Unload(converted);
    return pixels;
}

std::vector<MipmapLevel> buildMipmapChain(int width, int height, const unsigned char* pixels) {
    std::vector<MipmapLevel> chain;
    const unsigned char* source = pixels;
    int w = width;
    int h = height;
    while (source && w > 0 && h > 0 && (w > 1 || h > 1)) {
        MipmapLevel next;
        next.width = std::max(1, w / 2);
        next.height = std::max(1, h / 2);
        next.pixels.resize(static_cast<size_t>(next.width) * static_cast<size_t>(next.height) * 4);
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        unsigned char* out = next.pixels.data();
        for (int y = 0; y < next.height; ++y) {
            const unsigned char* row0 = source + rowBytes * static_cast<size_t>(std::min(2 * y, h - 1));
            const unsigned char* row1 = source + rowBytes * static_cast<size_t>(std::min(2 * y + 1, h - 1));
            // Only a side of 1 has no second texel to pair with.
            const size_t rightStep = w > 1 ? 4 : 0;
            for (int x = 0; x < next.width; ++x, out += 4) {
                const size_t left = static_cast<size_t>(2 * x) * 4;
                const std::uint32_t mean = meanOfFour(texelAt(row0 + left), texelAt(row0 + left + rightStep),
                                                      texelAt(row1 + left), texelAt(row1 + left + rightStep));
                std::memcpy(out, &mean, 4);
            }
        }
        w = next.width;
        h = next.height;
        chain.push_back(std::move(next));
        source = chain.back().pixels.data();
    }
    return chain;
}

void TextureRegistry::add(GLuint name) { names.push_back(name); }

void TextureRegistry::remove(GLuint name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) names.erase(found);
}

namespace {

void setFilterOfAll(const std::vector<GLuint>& names, GLenum parameter, GLint value) {
    for (GLuint name : names) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, parameter, value);
    }
}

}  // namespace

void TextureRegistry::setMagnification(bool nearest) const {
    setFilterOfAll(names, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

void TextureRegistry::setMinification(bool nearest) const {
    setFilterOfAll(names, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
}

}  // namespace pelk
