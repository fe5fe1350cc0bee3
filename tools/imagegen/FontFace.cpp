/*
 * Loads a font face through FreeType and turns its glyphs into float coverage masks, singly or
 * composed into a line of text. Construction can fail quietly, so ok() must hold before the other
 * methods are called, since they use the face unchecked. Line rendering sizes its mask from the
 * measured width and the face's metrics, then adds each rendered glyph at a moving pen. Glyph
 * loads share the face's single slot, so even the const methods change FreeType state.
 */
#include "tools/imagegen/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace pelk::imagegen {

FontFace::FontFace(const std::string& path, int pixelSize, float stretchX) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        // The face stays null too, so ok() reports this failure.
        return;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    if (stretchX != 1.0f) {
        FT_Matrix matrix;
        // FreeType matrices are 16.16 fixed point: a stretch of 1.55 becomes 101581, and 0x10000
        // below is 1.
        matrix.xx = static_cast<FT_Fixed>(std::lround(stretchX * 65536.0f));
        matrix.xy = 0;
        matrix.yx = 0;
        matrix.yy = 0x10000;
        FT_Set_Transform(face_, &matrix, nullptr);
    }
}

FontFace::~FontFace() {
    // The face belongs to the library, so it has to go first.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

// Metrics are in 1/64 pixel; adding 63 before the shift rounds up, so 1473 (just over 23 pixels)
// gives 24.
int FontFace::ascender() const { return static_cast<int>((face_->size->metrics.ascender + 63) >> 6); }

int FontFace::descender() const { return static_cast<int>((-face_->size->metrics.descender + 63) >> 6); }

bool FontFace::renderGlyph(unsigned long codePoint, Glyph& glyph) const {
    const FT_UInt index = FT_Get_Char_Index(face_, codePoint);
    // Index 0 means the face lacks this character; the caller's glyph is left untouched.
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.mask.width = static_cast<int>(bitmap.width);
    glyph.mask.height = static_cast<int>(bitmap.rows);
    glyph.mask.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.rows, 0.0f);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // Rows are pitch bytes apart, which may differ from the width.
        const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x)
            glyph.mask.coverage[static_cast<size_t>(y) * bitmap.width + x] = row[x] / 255.0f;
    }
    return true;
}

int FontFace::lineWidth(const std::string& text) const {
    float pen = 0.0f;
    FT_UInt previous = 0;
    // Unsigned, so codes 128 to 255 don't turn negative.
    for (unsigned char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face_, c);
        if (previous && index && FT_HAS_KERNING(face_)) {
            FT_Vector kerning;
            FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += static_cast<float>(kerning.x) / 64.0f;
        }
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) == 0) pen += static_cast<float>(face_->glyph->advance.x) / 64.0f;
        previous = index;
    }
    // An empty text still gives 2, and so a blank mask 6 wide in renderLine.
    return static_cast<int>(std::ceil(pen)) + 2;
}

Mask FontFace::renderLine(const std::string& text) const {
    Mask line;
    line.width = lineWidth(text) + 4;
    line.height = ascender() + descender();
    line.coverage.assign(static_cast<size_t>(line.width) * line.height, 0.0f);
    float pen = 1.0f;
    FT_UInt previous = 0;
    for (unsigned char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face_, c);
        if (previous && index && FT_HAS_KERNING(face_)) {
            FT_Vector kerning;
            FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += static_cast<float>(kerning.x) / 64.0f;
        }
        // Set before the skip below, so a missing character also breaks the kerning pair.
        previous = index;
        Glyph glyph;
        if (!renderGlyph(c, glyph)) continue;
        // Only the position is rounded; the pen keeps its fraction, so errors don't build up.
        const int originX = static_cast<int>(std::lround(pen)) + glyph.left;
        const int originY = ascender() - glyph.top;
        for (int y = 0; y < glyph.mask.height; ++y) {
            for (int x = 0; x < glyph.mask.width; ++x) {
                const int tx = originX + x, ty = originY + y;
                if (tx < 0 || ty < 0 || tx >= line.width || ty >= line.height) continue;
                float& cell = line.coverage[static_cast<size_t>(ty) * line.width + tx];
                // Neighbouring glyphs may overlap: coverage adds up, capped at 1.
                cell = std::fmin(1.0f, cell + glyph.mask.at(x, y));
            }
        }
        pen += glyph.advance;
    }
    return line;
}

}  // namespace pelk::imagegen
