#pragma once
#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace pelk {

// A mipmapped, trilinear 2D texture from a picture file. A missing or
// undecodable file gives a registered, empty (0 x 0) texture, silently.
class Texture {
public:
    explicit Texture(const std::string& path);
    ~Texture();  // deletes the GL texture and drops it from the registry
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    GLuint handle = 0;
};

// Reads a picture as tightly packed RGBA rows, bottom row first.
// Returns an empty buffer and 0 x 0 when the file cannot be read.
std::unique_ptr<unsigned char[]> loadImageRGBA(const std::string& path, int& width, int& height);

// Every live texture made by Texture, in creation order; the filter keys walk it.
void registerTexture(GLuint name);
std::vector<GLuint> getTextureHandles();

}  // namespace pelk
