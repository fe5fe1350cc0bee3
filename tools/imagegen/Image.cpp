#include "tools/imagegen/Image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>

namespace pelk::imagegen {

namespace {

BYTE toByte(float v) {
    return static_cast<BYTE>(std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
}

}  // namespace

Image::Image(int width, int height, const glm::vec4& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::blendTop(int x, int yFromTop, const glm::vec3& colour, float alpha) {
    if (x < 0 || x >= width_ || yFromTop < 0 || yFromTop >= height_ || alpha <= 0.0f) return;
    alpha = std::min(alpha, 1.0f);
    glm::vec4& p = atTop(x, yFromTop);
    const float outAlpha = alpha + p.a * (1.0f - alpha);
    if (outAlpha <= 0.0f) return;
    const glm::vec3 rgb = (colour * alpha + glm::vec3(p) * p.a * (1.0f - alpha)) / outAlpha;
    p = glm::vec4(rgb, outAlpha);
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    // zlib level 3: a few percent larger than the default, but the whole run
    // (which the tests repeat) is a third faster.
    return save(path, FIF_PNG, withAlpha ? 32 : 24, 3);
}

bool Image::saveJpeg(const std::string& path, int quality) const {
    return save(path, FIF_JPEG, 24, quality | JPEG_OPTIMIZE | JPEG_BASELINE);
}

bool Image::saveBmp32(const std::string& path) const { return save(path, FIF_BMP, 32, BMP_DEFAULT); }

bool Image::save(const std::string& path, int format, int bitsPerPixel, int flags) const {
    FIBITMAP* bitmap = FreeImage_Allocate(width_, height_, bitsPerPixel);
    if (!bitmap) return false;
    const int bytesPerPixel = bitsPerPixel / 8;
    // FreeImage scan line 0 is the bottom row, as ours is.
    for (int y = 0; y < height_; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width_; ++x) {
            const glm::vec4& p = at(x, y);
            BYTE* out = line + x * bytesPerPixel;
            out[FI_RGBA_RED] = toByte(p.r);
            out[FI_RGBA_GREEN] = toByte(p.g);
            out[FI_RGBA_BLUE] = toByte(p.b);
            if (bytesPerPixel == 4) out[FI_RGBA_ALPHA] = toByte(p.a);
        }
    }
    const bool ok = FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(format), bitmap, path.c_str(), flags) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

}  // namespace pelk::imagegen
