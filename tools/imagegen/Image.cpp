#include "tools/imagegen/Image.h"

#include <FreeImage.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pelk::imagegen {

namespace {

constexpr int kPngLevel = 6;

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
    // Written through libpng rather than FreeImage to fix the row filter: "up"
    // for every row. libpng's adaptive choice picks Paeth for most rows of these
    // pictures, which is the slowest filter to undo; with "up" the game decodes
    // its start screen a third faster, and the files come out smaller.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const int channels = withAlpha ? 4 : 3;
    std::vector<png_byte> row(static_cast<size_t>(width_) * channels);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    // A PNG starts with the top row; ours is the last.
    for (int y = height_ - 1; y >= 0; --y) {
        png_byte* out = row.data();
        for (int x = 0; x < width_; ++x) {
            const glm::vec4& p = at(x, y);
            *out++ = toByte(p.r);
            *out++ = toByte(p.g);
            *out++ = toByte(p.b);
            if (withAlpha) *out++ = toByte(p.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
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
