#pragma once
// Where the blurred glow can be anything but black: the screen rectangles of
// everything that writes glow, grown by the blur's reach and marked on a grid
// of tiles. The blur shades only the marked tiles. Everywhere else its three
// passes would spread nothing but black, which their cleared targets already
// hold, so the result is the same to the bit at a fraction of the work.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk {

class GlowTiles {
public:
    static constexpr int tileSize = 8;

    // reachX, reachY: how far, in pixels, the three passes together carry a glowing pixel.
    GlowTiles(int width, int height, int reachX, int reachY);

    // Forgets the last frame's tiles and takes this frame's camera.
    void begin(const glm::mat4& view, const glm::mat4& projection);
    // A glowing object inside this world-space sphere.
    void addSphere(const glm::vec3& centre, float radius);
    // Glow anywhere: the whole screen is shaded.
    void addEverything();

    bool everything() const { return wholeScreen; }
    // Whether the blur shades the window pixel (x, y), bottom row 0.
    bool covers(int x, int y) const;
    int markedTiles() const;
    int tileCount() const { return columns * rows; }

    // Two triangles per run of marked tiles in a row, as (x, y, 0) in clip
    // coordinates: the vertex layout of the full-screen quad.
    const std::vector<float>& triangles();

private:
    void markPixels(int left, int bottom, int right, int top);

    int width;
    int height;
    int reachX;
    int reachY;
    int columns;
    int rows;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    std::vector<std::uint8_t> marked;  // rows x columns, bottom row first
    std::vector<float> vertices;
    bool wholeScreen = true;  // until a frame says where its glow is
    bool verticesCurrent = false;
};

}  // namespace pelk
