#include "scene/WeldGrid.h"

#include <algorithm>
#include <cmath>

namespace pelk::scene {

namespace {

// Cells of 0.05. A coordinate times 20 is exact in double, so the cell and the
// position inside it are exact too.
constexpr double kScale = 20.0;
// Two floats pass nearlyEqual only when they are less than 0.01f apart after
// rounding their difference, i.e. less than 0.0100000007 apart exactly; 0.0101
// leaves room to spare. A neighbour cell is searched only when the coordinate
// is that close to the wall between them.
constexpr double kReach = 0.0101 * kScale;
// Far beyond any mesh; floats this large are integers many units apart, so
// only equal ones can match, and equal ones share the clamped cell.
constexpr double kLimit = 4.0e18;

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

WeldGrid::WeldGrid(std::size_t maxVertices) {
    // At most one cell per vertex; a load of one half or less keeps probes short.
    std::size_t capacity = 16;
    while (capacity < maxVertices * 2) capacity *= 2;
    cells_.resize(capacity);
    mask_ = capacity - 1;
    next_.reserve(maxVertices);
}

bool WeldGrid::finite(const glm::vec3& position) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

WeldGrid::Axis WeldGrid::axisOf(float coordinate) {
    const double scaled = static_cast<double>(coordinate) * kScale;
    const double floor = std::floor(scaled);
    const double inside = scaled - floor;
    Axis axis;
    axis.cell = static_cast<std::int64_t>(std::clamp(floor, -kLimit, kLimit));
    axis.from = inside < kReach ? -1 : 0;
    axis.to = inside > 1.0 - kReach ? 1 : 0;
    return axis;
}

std::size_t WeldGrid::slotOf(std::int64_t x, std::int64_t y, std::int64_t z) const {
    const std::uint64_t h = mix(static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
                                static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ull);
    std::size_t slot = static_cast<std::size_t>(h) & mask_;
    // Linear probing ends at the cell or at the unused slot where it would go.
    while (cells_[slot].first != kNone && (cells_[slot].x != x || cells_[slot].y != y || cells_[slot].z != z)) {
        slot = (slot + 1) & mask_;
    }
    return slot;
}

void WeldGrid::grow() {
    std::vector<Cell> old(cells_.size() * 2);
    old.swap(cells_);
    mask_ = cells_.size() - 1;
    for (const Cell& cell : old) {
        if (cell.first != kNone) cells_[slotOf(cell.x, cell.y, cell.z)] = cell;
    }
}

void WeldGrid::insert(const glm::vec3& position, std::uint32_t index) {
    if (next_.size() <= index) next_.resize(static_cast<std::size_t>(index) + 1, kNone);
    if (!finite(position)) return;
    const Axis ax = axisOf(position.x);
    const Axis ay = axisOf(position.y);
    const Axis az = axisOf(position.z);
    std::size_t slot = slotOf(ax.cell, ay.cell, az.cell);
    if (cells_[slot].first == kNone) {
        // Keep the load at one half at most, so probing always meets an unused slot.
        if ((used_ + 1) * 2 > cells_.size()) {
            grow();
            slot = slotOf(ax.cell, ay.cell, az.cell);
        }
        ++used_;
        Cell& cell = cells_[slot];
        cell.x = ax.cell;
        cell.y = ay.cell;
        cell.z = az.cell;
        cell.first = index;
    } else {
        next_[cells_[slot].last] = index;
    }
    cells_[slot].last = index;
}

}  // namespace pelk::scene
