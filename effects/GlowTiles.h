#pragma once
// Where the blurred glow can be anything but black: the screen rectangles of
// everything that writes glow, each grown by how far the blur has carried it
// by the end of a pass, marked on a grid of tiles per pass. Each pass shades
// only its own tiles. Outside them that pass's result is black for certain
// (it reads only the glow image or the pass before, black there too), and its
// cleared target already holds black: the same result to the bit for a
// fraction of the work.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace pelk {

class GlowTiles {
public:
    static constexpr int tileSize = 8;
    static constexpr int passes = 3;
    // How far, in pixels, a glowing pixel has spread once a pass is done.
    struct Reach {
        int x = 0;
        int y = 0;
    };

    GlowTiles(int width, int height, const std::array<Reach, passes>& reaches);

    // Forgets the last frame's tiles and takes this frame's camera.
    void begin(const glm::mat4& view, const glm::mat4& projection);
    // A glowing object inside this world-space sphere.
    void addSphere(const glm::vec3& centre, float radius);
    // A glowing square facing the camera (its sides along the view's right and up
    // axes, as a particle sprite's): its picture is exactly its four corners', far
    // tighter than its sphere's box close to the eye.
    void addFacingSquare(const glm::vec3& centre, float halfSide);
    // Glow anywhere: the whole screen is shaded.
    void addEverything();

    bool everything() const { return wholeScreen; }
    // Whether the pass shades the window pixel (x, y), bottom row 0.
    bool covers(int pass, int x, int y) const;
    int markedTiles(int pass) const;
    int tileCount() const { return columns * rows; }

    // Two triangles per run of the pass's tiles in a row, as (x, y, 0) in clip
    // coordinates: the vertex layout of the full-screen quad.
    const std::vector<float>& triangles(int pass);

private:
    // Marks each pass around the window rectangle the view-space points project to;
    // a point not in front of the eye leaves the glow anywhere.
    void markPicture(const glm::vec3* points, int count);
    void markPixels(int pass, int left, int bottom, int right, int top);

    int width;
    int height;
    int columns;
    int rows;
    std::array<Reach, passes> reaches;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 sides[5]{};  // of the view, from begin()
    std::array<std::vector<std::uint8_t>, passes> marked;  // rows x columns, bottom row first
    std::array<std::vector<float>, passes> vertices;
    std::array<bool, passes> verticesCurrent{};
    bool wholeScreen = true;  // until a frame says where its glow is
};

}  // namespace pelk
