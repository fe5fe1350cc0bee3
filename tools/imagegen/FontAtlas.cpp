// The 16 x 16 bitmap font. The text renderer gives code c the cell at column
// c mod 16 and row c div 16 with v = row / 16, t = 0 being the picture's bottom
// row, and samples a glyph's top edge at the smaller v. So cell row r is the
// r-th band of 32 scan lines counted from the bottom, and inside it the glyph's
// top row is the band's lowest scan line: viewed the usual way up, the atlas
// shows its rows bottom to top and every glyph upside down.
#include "tools/imagegen/FontFace.h"
#include "tools/imagegen/Image.h"
#include "tools/imagegen/MaskOps.h"
#include "tools/imagegen/Pictures.h"

#include <cmath>

namespace pelk::imagegen {

namespace {

constexpr int kCell = 32;
constexpr int kAtlas = 16 * kCell;
constexpr int kBaseline = 23;         // from the cell's top
constexpr float kOutline = 1.6f;      // dark rim so white glyphs read on a bright sky

bool drawnCode(int code) { return (code >= 33 && code <= 126) || code >= 161; }

}  // namespace

bool makeFontAtlas(const std::string& folder) {
    // Bold monospace, widened a little: the renderer draws every glyph into a square.
    FontFace face(kMonoBoldFont, 25, 1.55f);
    if (!face.ok()) return false;
    Image atlas(kAtlas, kAtlas, glm::vec4(0.0f));
    for (int code = 0; code < 256; ++code) {
        if (!drawnCode(code)) continue;
        Glyph glyph;
        if (!face.renderGlyph(static_cast<unsigned long>(code), glyph)) continue;
        // The glyph in a cell-sized mask, rows top first, pen centred in the cell.
        Mask cell;
        cell.width = kCell;
        cell.height = kCell;
        cell.coverage.assign(kCell * kCell, 0.0f);
        const int penX = static_cast<int>(std::lround((kCell - glyph.advance) * 0.5f));
        for (int y = 0; y < glyph.mask.height; ++y) {
            for (int x = 0; x < glyph.mask.width; ++x) {
                const int cx = penX + glyph.left + x, cy = kBaseline - glyph.top + y;
                if (cx < 0 || cy < 0 || cx >= kCell || cy >= kCell) continue;
                cell.coverage[cy * kCell + cx] = glyph.mask.at(x, y);
            }
        }
        const Mask outline = dilated(cell, kOutline);
        const int column = code % 16, row = code / 16;
        for (int k = 0; k < kCell; ++k) {
            for (int i = 0; i < kCell; ++i) {
                const float g = cell.at(i, k), o = outline.at(i, k);
                const float alpha = g + o * (1.0f - g);
                const float white = alpha > 0.0f ? g / alpha : 0.0f;
                // Glyph row k (from its top) goes to scan line row * 32 + k (from the bottom).
                atlas.at(column * kCell + i, row * kCell + k) = glm::vec4(glm::vec3(white), alpha);
            }
        }
    }
    return atlas.saveBmp32(folder + "/MyFont.bmp");
}

}  // namespace pelk::imagegen
