#pragma once
// A float RGBA picture held bottom row first, the way FreeImage and our texture
// loader hand rows to GL: at(x, 0) is the bottom row, texture t = 0.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk::imagegen {

class Image {
public:
    Image(int width, int height, const glm::vec4& fill = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    int width() const { return width_; }
    int height() const { return height_; }

    glm::vec4& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const glm::vec4& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Row counted from the top of the picture as a viewer sees it.
    glm::vec4& atTop(int x, int yFromTop) { return at(x, height_ - 1 - yFromTop); }

    // "Over" compositing of a straight colour with coverage alpha; ignores points outside.
    void blendTop(int x, int yFromTop, const glm::vec3& colour, float alpha);

    // 8 bits per channel. PNG keeps alpha when asked; JPEG and 24-bit files drop it.
    bool savePng(const std::string& path, bool withAlpha) const;
    bool saveJpeg(const std::string& path, int quality) const;
    bool saveBmp32(const std::string& path) const;

private:
    bool save(const std::string& path, int format, int bitsPerPixel, int flags) const;

    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;
};

}  // namespace pelk::imagegen
