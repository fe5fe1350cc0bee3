/*
 * Works out which screen tiles each blur pass must shade. A frame starts with begin(), then each
 * added object is projected to a pixel rectangle, grown by every pass's reach and marked in that
 * pass's grid. triangles() turns a grid into vertices and keeps them until the marks change. Once
 * wholeScreen is set, further objects are ignored and all passes count as fully marked until the
 * next begin().
 */
#include "effects/GlowTiles.h"

#include <algorithm>
#include <cmath>

namespace pelk {

// Sizes are at least 1, so the clamps to width - 1 and height - 1 keep a valid range. Tile counts
// round up: 800 pixels give 100 columns, 801 give 101, the last one only partly inside the window.
GlowTiles::GlowTiles(int width_, int height_, const std::array<Reach, passes>& reaches_)
    : width(std::max(width_, 1)),
      height(std::max(height_, 1)),
      columns((width + tileSize - 1) / tileSize),
      rows((height + tileSize - 1) / tileSize),
      reaches(reaches_) {
    for (auto& grid : marked) grid.assign(static_cast<std::size_t>(columns) * rows, 0);
}

void GlowTiles::begin(const glm::mat4& view_, const glm::mat4& projection_) {
    view = view_;
    projection = projection_;
    // The view's sides and near plane in eye space, normalised: left, right, bottom, top, near.
    const glm::mat4 projectionRows = glm::transpose(projection);
    // A point is inside when -w <= x <= w, and likewise for y, and -w <= z. Each plane is one of
    // these tests written as a row sum or difference, positive on the inner side. The transpose is
    // there because glm indexes matrices by column.
    const glm::vec4 planes[5] = {projectionRows[3] + projectionRows[0], projectionRows[3] - projectionRows[0],
                                 projectionRows[3] + projectionRows[1], projectionRows[3] - projectionRows[1],
                                 projectionRows[3] + projectionRows[2]};
    for (int i = 0; i < 5; ++i) {
        // Dividing by the normal's length makes dot(normal, point) + w a true distance, which the
        // add methods can compare with a radius.
        const float length = glm::length(glm::vec3(planes[i]));
        // A degenerate plane rejects nothing.
        sides[i] = length > 0.0f ? planes[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1e30f);
    }
    for (auto& grid : marked) std::fill(grid.begin(), grid.end(), 0);
    wholeScreen = false;
    verticesCurrent.fill(false);
}

void GlowTiles::addEverything() {
    wholeScreen = true;
    verticesCurrent.fill(false);
}

void GlowTiles::addSphere(const glm::vec3& centre, float radius) {
    if (wholeScreen) return;
    // NaN or infinity would give meaningless pixel bounds, so such an object counts as glow
    // anywhere rather than being skipped.
    if (!std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) {
        addEverything();
        return;
    }
    radius = std::abs(radius);
    const glm::vec3 c(view * glm::vec4(centre, 1.0f));
    if (c.z - radius >= 0.0f) return;  // wholly behind the eye
    // Wholly outside one side of the view (or before its near plane): not on screen.
    for (const glm::vec4& side : sides)
        if (glm::dot(glm::vec3(side), c) + side.w < -radius) return;
    // The projected corners of the view-space box around the sphere bound its
    // picture, as long as every corner lies in front of the eye.
    glm::vec3 corners[8];
    // The three low bits of the index choose the signs: corner 5 is binary 101, so +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        corners[corner] = c + radius * glm::vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                 corner & 4 ? 1.0f : -1.0f);
    }
    markPicture(corners, 8);
}

void GlowTiles::addFacingSquare(const glm::vec3& centre, float halfSide) {
    if (wholeScreen) return;
    if (!std::isfinite(halfSide) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        !std::isfinite(centre.z)) {
        addEverything();
        return;
    }
    halfSide = std::abs(halfSide);
    // In view space the square lies flat at its centre's depth.
    const glm::vec3 c(view * glm::vec4(centre, 1.0f));
    if (c.z >= 0.0f) return;  // level with or behind the eye
    for (const glm::vec4& side : sides) {
        // This is how far the square extends along the plane's normal. Its z part adds nothing
        // because the square is flat in view space. With halfSide 2 and a normal of (0.6, 0, -0.8)
        // the reach is 1.2, where a sphere around the square would need about 2.8.
        const float reach = halfSide * (std::abs(side.x) + std::abs(side.y));
        if (glm::dot(glm::vec3(side), c) + side.w < -reach) return;
    }
    const glm::vec3 corners[4] = {c + glm::vec3(-halfSide, -halfSide, 0.0f), c + glm::vec3(halfSide, -halfSide, 0.0f),
                                  c + glm::vec3(-halfSide, halfSide, 0.0f), c + glm::vec3(halfSide, halfSide, 0.0f)};
    markPicture(corners, 4);
}

void GlowTiles::markPicture(const glm::vec3* points, int count) {
    // The bounds start inside out, so the first point sets both.
    glm::vec2 low(1e30f), high(-1e30f);
    for (int i = 0; i < count; ++i) {
        const glm::vec4 clip = projection * glm::vec4(points[i], 1.0f);
        // Written as a negation so that a NaN w also ends here. Dividing by a w near zero or below
        // would throw the point far off or mirror it.
        if (!(clip.w > 1e-4f)) {  // reaches round the eye: anywhere on screen
            addEverything();
            return;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    if (high.x < -1.0f || low.x > 1.0f || high.y < -1.0f || low.y > 1.0f) return;  // off screen
    // Clamping before the conversion keeps the pixel values small enough for the casts to int.
    low = glm::max(low, glm::vec2(-1.0f));
    high = glm::min(high, glm::vec2(1.0f));
    // Pixels whose centres the picture can cover, one more for rounding, then each pass's reach.
    const auto toPixel = [](float ndc, int size) { return (ndc + 1.0f) * 0.5f * static_cast<float>(size); };
    // For example, low.x = -0.5 in an 800 pixel window gives pixel 200, so left is 199; a reach of
    // 8 then moves it to 191, which lies in column 23.
    const int left = static_cast<int>(std::floor(toPixel(low.x, width))) - 1;
    const int right = static_cast<int>(std::ceil(toPixel(high.x, width))) + 1;
    const int bottom = static_cast<int>(std::floor(toPixel(low.y, height))) - 1;
    const int top = static_cast<int>(std::ceil(toPixel(high.y, height))) + 1;
    for (int pass = 0; pass < passes; ++pass) {
        const Reach& reach = reaches[pass];
        markPixels(pass, left - reach.x, bottom - reach.y, right + reach.x, top + reach.y);
    }
}

// All four bounds are inclusive. The margins can push them past the window, so they are clamped to
// the outermost pixels before the division picks a tile; a left of -9 becomes column 0.
void GlowTiles::markPixels(int pass, int left, int bottom, int right, int top) {
    const int firstColumn = std::clamp(left, 0, width - 1) / tileSize;
    const int lastColumn = std::clamp(right, 0, width - 1) / tileSize;
    const int firstRow = std::clamp(bottom, 0, height - 1) / tileSize;
    const int lastRow = std::clamp(top, 0, height - 1) / tileSize;
    for (int row = firstRow; row <= lastRow; ++row)
        std::fill_n(marked[pass].begin() + row * columns + firstColumn, lastColumn - firstColumn + 1, 1);
    verticesCurrent[pass] = false;
}

bool GlowTiles::covers(int pass, int x, int y) const {
    // Pixels outside the window are not covered even when the whole screen is, and the test also
    // keeps the grid index in range.
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return wholeScreen || marked[pass][(y / tileSize) * columns + x / tileSize];
}

int GlowTiles::markedTiles(int pass) const {
    if (wholeScreen) return tileCount();
    return static_cast<int>(std::count(marked[pass].begin(), marked[pass].end(), 1));
}

// The reference is to this object's own storage, and its contents change when the pass is rebuilt
// after new marks. Before the first begin() it holds the full-screen quad.
const std::vector<float>& GlowTiles::triangles(int pass) {
    std::vector<float>& out = vertices[pass];
    if (verticesCurrent[pass]) return out;
    out.clear();
    // The last tile can overhang the window, so its far edge is cut to the window's edge and lands
    // exactly on 1. In an 800 pixel window, pixel 200 becomes -0.5.
    const auto clipX = [this](int pixel) { return 2.0f * static_cast<float>(std::min(pixel, width)) / width - 1.0f; };
    const auto clipY = [this](int pixel) { return 2.0f * static_cast<float>(std::min(pixel, height)) / height - 1.0f; };
    const auto rectangle = [&out](float x0, float y0, float x1, float y1) {
        const float corners[18] = {x0, y0, 0, x1, y0, 0, x0, y1, 0, x0, y1, 0, x1, y0, 0, x1, y1, 0};
        out.insert(out.end(), corners, corners + 18);
    };
    const std::vector<std::uint8_t>& grid = marked[pass];
    if (wholeScreen) {
        rectangle(-1.0f, -1.0f, 1.0f, 1.0f);
    } else {
        for (int row = 0; row < rows; ++row) {
            // The loop has no step of its own: an unmarked tile advances by one, a run advances to
            // the tile after its end.
            for (int column = 0; column < columns;) {
                if (!grid[row * columns + column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns && grid[row * columns + column]) ++column;
                // Marked columns 3, 4 and 5 become one rectangle from pixel 24 to pixel 48.
                // Neighbouring rows compute their common edge from the same pixel, so they meet
                // without gap or overlap.
                rectangle(clipX(first * tileSize), clipY(row * tileSize), clipX(column * tileSize),
                          clipY((row + 1) * tileSize));
            }
        }
    }
    verticesCurrent[pass] = true;
    return out;
}

}  // namespace pelk
