#pragma once
// One FreeType face at one pixel size, rasterising glyphs and lines of text
// into coverage masks.
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace pelk::imagegen {

// Coverage 0..1, rows top first.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;

    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : coverage[static_cast<size_t>(y) * width + x];
    }
};

struct Glyph {
    Mask mask;
    int left = 0;     // pen to the mask's left edge
    int top = 0;      // baseline to the mask's top row (up is positive)
    float advance = 0.0f;
};

class FontFace {
public:
    // stretchX widens every glyph (1 = the face's own proportions).
    FontFace(const std::string& path, int pixelSize, float stretchX = 1.0f);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool ok() const { return face_ != nullptr; }
    int ascender() const;   // pixels above the baseline
    int descender() const;  // pixels below it, positive

    bool renderGlyph(unsigned long codePoint, Glyph& glyph) const;
    // A line of Latin-1 text with kerning; the mask is ascender + descender high
    // and the baseline sits ascender rows below its top.
    Mask renderLine(const std::string& text) const;
    int lineWidth(const std::string& text) const;

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

}  // namespace pelk::imagegen
