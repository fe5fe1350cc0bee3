#pragma once
// Spatial hash over vertex positions for the welder: finds every earlier
// vertex that could pass nearlyEqual on all three position components, so the
// lowest matching index comes out the same as from a linear first-match scan.
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelk::scene {

class WeldGrid {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Room for maxVertices inserts before the table has to grow.
    explicit WeldGrid(std::size_t maxVertices);

    // Indices must arrive in increasing order. Non-finite positions are left
    // out: nearlyEqual is false for them, so they never match anything.
    void insert(const glm::vec3& position, std::uint32_t index);

    // The lowest inserted index within reach of position for which
    // matches(index) holds, or kNone.
    template <typename Matches>
    std::uint32_t lowestMatch(const glm::vec3& position, Matches&& matches) const;

private:
    struct Cell {
        std::int64_t x = 0, y = 0, z = 0;
        std::uint32_t first = kNone;  // kNone: slot unused
        std::uint32_t last = kNone;
    };
    // The cell of one coordinate and which neighbours a match might lie in.
    struct Axis {
        std::int64_t cell;
        int from;  // -1 or 0
        int to;    // 0 or +1
    };

    static bool finite(const glm::vec3& position);
    static Axis axisOf(float coordinate);
    std::size_t slotOf(std::int64_t x, std::int64_t y, std::int64_t z) const;
    void grow();

    std::vector<Cell> cells_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::vector<std::uint32_t> next_;  // next vertex of the same cell, by index
};

template <typename Matches>
std::uint32_t WeldGrid::lowestMatch(const glm::vec3& position, Matches&& matches) const {
    if (!finite(position)) return kNone;
    const Axis ax = axisOf(position.x);
    const Axis ay = axisOf(position.y);
    const Axis az = axisOf(position.z);
    std::uint32_t best = kNone;
    for (int dx = ax.from; dx <= ax.to; ++dx) {
        for (int dy = ay.from; dy <= ay.to; ++dy) {
            for (int dz = az.from; dz <= az.to; ++dz) {
                const Cell& cell = cells_[slotOf(ax.cell + dx, ay.cell + dy, az.cell + dz)];
                // Chains run in index order: the first match of a cell is its lowest.
                for (std::uint32_t j = cell.first; j != kNone && j < best; j = next_[j]) {
                    if (matches(j)) {
                        best = j;
                        break;
                    }
                }
            }
        }
    }
    return best;
}

}  // namespace pelk::scene
