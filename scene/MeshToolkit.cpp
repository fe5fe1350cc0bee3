#include "scene/MeshToolkit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <unordered_map>

namespace pelk::scene {

namespace {

// 16-bit indices name at most this many vertices.
constexpr std::size_t kMaxVertices = 65536;
constexpr float kTolerance = 0.01f;

bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool sameVertex(const glm::vec3& position, const glm::vec2& uv, const glm::vec3& normal, const glm::vec3& otherPosition,
                const glm::vec2& otherUv, const glm::vec3& otherNormal) {
    return nearlyEqual(position.x, otherPosition.x) && nearlyEqual(position.y, otherPosition.y) &&
           nearlyEqual(position.z, otherPosition.z) && nearlyEqual(uv.x, otherUv.x) && nearlyEqual(uv.y, otherUv.y) &&
           nearlyEqual(normal.x, otherNormal.x) && nearlyEqual(normal.y, otherNormal.y) &&
           nearlyEqual(normal.z, otherNormal.z);
}

float largestComponent(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Unit vector along v when v has a usable direction; tolerates magnitudes whose
// squares overflow or underflow by scaling to the largest component first.
bool normaliseRobust(glm::vec3 v, glm::vec3& unit) {
    const float largest = largestComponent(v);
    if (!(largest > 0.0f) || !std::isfinite(largest)) return false;
    v /= largest;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    unit = v * (1.0f / length);
    return isFinite(unit);
}

// Some unit vector perpendicular to n (any unit vector when n has no direction).
glm::vec3 perpendicularTo(const glm::vec3& n) {
    glm::vec3 direction;
    if (!normaliseRobust(n, direction)) return glm::vec3(1.0f, 0.0f, 0.0f);
    // Crossing with the axis least aligned with n keeps the result well away from zero.
    const glm::vec3 a(std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z));
    glm::vec3 axis(0.0f, 0.0f, 1.0f);
    if (a.x <= a.y && a.x <= a.z) {
        axis = glm::vec3(1.0f, 0.0f, 0.0f);
    } else if (a.y <= a.z) {
        axis = glm::vec3(0.0f, 1.0f, 0.0f);
    }
    glm::vec3 unit;
    if (!normaliseRobust(glm::cross(direction, axis), unit)) return glm::vec3(1.0f, 0.0f, 0.0f);
    return unit;
}

// A projected tangent shorter than this fraction of the tangent lies along the normal.
constexpr float kParallelLimit = 1e-4f;

// The tangent made perpendicular to the normal on scaled copies, so huge or
// tiny values neither overflow nor vanish; when nothing is left (no tangent,
// or one along the normal) any direction in the surface will do.
glm::vec3 projectedTangent(const glm::vec3& tangent, const glm::vec3& normal) {
    glm::vec3 t;
    if (!normaliseRobust(tangent, t)) return perpendicularTo(normal);
    glm::vec3 n;
    if (!normaliseRobust(normal, n)) return t;
    const glm::vec3 projected = t - n * glm::dot(n, t);
    glm::vec3 unit;
    if (largestComponent(projected) <= kParallelLimit || !normaliseRobust(projected, unit)) return perpendicularTo(n);
    return unit;
}

// Grid cell of one coordinate. The cell is a little wider than the tolerance
// (1/99 > 0.01 plus the float rounding of a - b), so two coordinates that pass
// nearlyEqual always lie in the same or adjacent cells. x * 99 is exact in double.
std::int64_t cellOf(float x) {
    constexpr double kLimit = 4.0e18;  // far beyond any mesh; clamping keeps the order
    const double cell = std::floor(static_cast<double>(x) * 99.0);
    return static_cast<std::int64_t>(std::clamp(cell, -kLimit, kLimit));
}

struct CellKey {
    std::int64_t x, y, z;
    bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// First and last vertex of a cell; the others follow through the next links in index order.
struct CellChain {
    std::uint32_t first;
    std::uint32_t last;
};

}  // namespace

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < kTolerance; }

void buildTangentFrames(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& uvs,
                        const std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                        std::vector<glm::vec3>& bitangents) {
    const std::size_t count = positions.size();
    if (uvs.size() != count || normals.size() != count || count % 3 != 0) {
        std::cout << "No tangent frames: " << count << " positions, " << uvs.size() << " uvs and " << normals.size()
                  << " normals are not whole triangles\n";
        return;
    }
    const std::size_t tangentBase = tangents.size();
    const std::size_t bitangentBase = bitangents.size();
    tangents.reserve(tangentBase + count);
    bitangents.reserve(bitangentBase + count);

    for (std::size_t i = 0; i < count; i += 3) {
        const glm::vec3 deltaPos1 = positions[i + 1] - positions[i];
        const glm::vec3 deltaPos2 = positions[i + 2] - positions[i];
        const glm::vec2 deltaUv1 = uvs[i + 1] - uvs[i];
        const glm::vec2 deltaUv2 = uvs[i + 2] - uvs[i];
        const float determinant = deltaUv1.x * deltaUv2.y - deltaUv1.y * deltaUv2.x;
        // Collinear uvs (determinant 0) have no uv direction: the zero frame is
        // mended per vertex below instead of spreading inf/NaN.
        glm::vec3 tangent(0.0f);
        glm::vec3 bitangent(0.0f);
        if (determinant != 0.0f) {
            const float r = 1.0f / determinant;
            tangent = (deltaPos1 * deltaUv2.y - deltaPos2 * deltaUv1.y) * r;
            bitangent = (deltaPos2 * deltaUv1.x - deltaPos1 * deltaUv2.x) * r;
            if (!std::isfinite(r) || !isFinite(tangent) || !isFinite(bitangent)) {
                tangent = glm::vec3(0.0f);
                bitangent = glm::vec3(0.0f);
            }
        }
        for (int corner = 0; corner < 3; ++corner) {
            tangents.push_back(tangent);
            bitangents.push_back(bitangent);
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& n = normals[i];
        glm::vec3& t = tangents[tangentBase + i];
        glm::vec3& b = bitangents[bitangentBase + i];
        const glm::vec3 projected = t - n * glm::dot(n, t);
        const float length = std::sqrt(projected.x * projected.x + projected.y * projected.y + projected.z * projected.z);
        const glm::vec3 unit = length > 0.0f ? projected * (1.0f / length) : glm::vec3(0.0f);
        // What survives the projection must be more than rounding noise of a
        // tangent (almost) along the normal, and the squares must not have
        // over- or underflowed; otherwise the scaled path decides.
        if (length > kParallelLimit * largestComponent(t) && isFinite(unit) &&
            std::fabs(glm::dot(unit, unit) - 1.0f) < 1e-3f) {
            t = unit;
        } else {
            t = projectedTangent(t, n);
        }
        if (b == glm::vec3(0.0f)) b = glm::cross(n, t);
        if (glm::dot(glm::cross(n, t), b) < 0.0f) t = -t;
    }
}

bool findMatchingVertex(const glm::vec3& position, const glm::vec2& uv, const glm::vec3& normal,
                        const std::vector<glm::vec3>& outPositions, const std::vector<glm::vec2>& outUvs,
                        const std::vector<glm::vec3>& outNormals, std::uint16_t& index) {
    // Beyond 65536 entries no 16-bit index could name the match.
    const std::size_t count = std::min({outPositions.size(), outUvs.size(), outNormals.size(), kMaxVertices});
    for (std::size_t j = 0; j < count; ++j) {
        if (sameVertex(position, uv, normal, outPositions[j], outUvs[j], outNormals[j])) {
            index = static_cast<std::uint16_t>(j);
            return true;
        }
    }
    return false;
}

bool buildWeldedIndex(const std::vector<glm::vec3>& inPositions, const std::vector<glm::vec2>& inUvs,
                      const std::vector<glm::vec3>& inNormals, const std::vector<glm::vec3>& inTangents,
                      const std::vector<glm::vec3>& inBitangents, std::vector<std::uint16_t>& outIndices,
                      std::vector<glm::vec3>& outPositions, std::vector<glm::vec2>& outUvs,
                      std::vector<glm::vec3>& outNormals, std::vector<glm::vec3>& outTangents,
                      std::vector<glm::vec3>& outBitangents) {
    const std::size_t count = inPositions.size();
    if (inUvs.size() != count || inNormals.size() != count || inTangents.size() != count ||
        inBitangents.size() != count) {
        std::cout << "Mesh not welded: its vertex arrays differ in length\n";
        return false;
    }
    const std::size_t existing = outPositions.size();
    if (outUvs.size() != existing || outNormals.size() != existing || outTangents.size() != existing ||
        outBitangents.size() != existing) {
        std::cout << "Mesh not welded: the output arrays differ in length\n";
        return false;
    }

    // Work on copies so a refused mesh leaves the outputs as they were.
    std::vector<glm::vec3> positions = outPositions;
    std::vector<glm::vec2> uvs = outUvs;
    std::vector<glm::vec3> normals = outNormals;
    std::vector<glm::vec3> tangents = outTangents;
    std::vector<glm::vec3> bitangents = outBitangents;
    std::vector<std::uint16_t> indices;
    indices.reserve(count);

    // Vertices bucketed by grid cell; chains keep index order so the first
    // match of a cell is its lowest. Non-finite positions never match anything
    // (nearlyEqual is false for them), so they stay out of the grid.
    std::unordered_map<CellKey, CellChain, CellKeyHash> cells;
    cells.reserve(std::min(existing + count, kMaxVertices) * 2);
    std::vector<std::uint32_t> nextInCell;
    nextInCell.reserve(std::min(existing + count, kMaxVertices));
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    auto insert = [&](std::size_t j) {
        nextInCell.push_back(kNone);
        const glm::vec3& p = positions[j];
        if (!isFinite(p)) return;
        const CellKey key{cellOf(p.x), cellOf(p.y), cellOf(p.z)};
        const auto found = cells.find(key);
        if (found == cells.end()) {
            cells.emplace(key, CellChain{static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(j)});
        } else {
            nextInCell[found->second.last] = static_cast<std::uint32_t>(j);
            found->second.last = static_cast<std::uint32_t>(j);
        }
    };

    if (existing > kMaxVertices) {
        std::cout << "Mesh not welded: more than 65536 vertices for 16-bit indices\n";
        return false;
    }
    for (std::size_t j = 0; j < existing; ++j) insert(j);

    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = inPositions[i];
        std::uint32_t best = kNone;
        if (isFinite(p)) {
            const std::int64_t cx = cellOf(p.x);
            const std::int64_t cy = cellOf(p.y);
            const std::int64_t cz = cellOf(p.z);
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    for (std::int64_t dz = -1; dz <= 1; ++dz) {
                        const auto found = cells.find(CellKey{cx + dx, cy + dy, cz + dz});
                        if (found == cells.end()) continue;
                        for (std::uint32_t j = found->second.first; j != kNone && j < best; j = nextInCell[j]) {
                            if (sameVertex(p, inUvs[i], inNormals[i], positions[j], uvs[j], normals[j])) {
                                best = j;
                                break;
                            }
                        }
                    }
                }
            }
        }
        if (best != kNone) {
            indices.push_back(static_cast<std::uint16_t>(best));
            tangents[best] += inTangents[i];
            bitangents[best] += inBitangents[i];
            continue;
        }
        if (positions.size() >= kMaxVertices) {
            std::cout << "Mesh not welded: more than 65536 vertices for 16-bit indices\n";
            return false;
        }
        positions.push_back(p);
        uvs.push_back(inUvs[i]);
        normals.push_back(inNormals[i]);
        tangents.push_back(inTangents[i]);
        bitangents.push_back(inBitangents[i]);
        indices.push_back(static_cast<std::uint16_t>(positions.size() - 1));
        insert(positions.size() - 1);
    }

    outIndices.insert(outIndices.end(), indices.begin(), indices.end());
    outPositions = std::move(positions);
    outUvs = std::move(uvs);
    outNormals = std::move(normals);
    outTangents = std::move(tangents);
    outBitangents = std::move(bitangents);
    return true;
}

}  // namespace pelk::scene
