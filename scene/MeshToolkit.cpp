#include "scene/MeshToolkit.h"

#include "scene/WeldGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

}  // namespace

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < kTolerance; }

void buildTangentFrames(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& uvs,
                        const std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                        std::vector<glm::vec3>& bitangents, platform::Log& log) {
    const std::size_t count = positions.size();
    if (uvs.size() != count || normals.size() != count || count % 3 != 0) {
        log.say(platform::line("No tangent frames: ", count, " positions, ", uvs.size(), " uvs and ", normals.size(),
                               " normals are not whole triangles"));
        return;
    }
    const std::size_t tangentBase = tangents.size();
    const std::size_t bitangentBase = bitangents.size();
    tangents.reserve(tangentBase + count);
    bitangents.reserve(bitangentBase + count);
    std::vector<bool> lostBitangents;
    lostBitangents.reserve(count);

    for (std::size_t i = 0; i < count; i += 3) {
        const glm::vec3 deltaPos1 = positions[i + 1] - positions[i];
        const glm::vec3 deltaPos2 = positions[i + 2] - positions[i];
        const glm::vec2 deltaUv1 = uvs[i + 1] - uvs[i];
        const glm::vec2 deltaUv2 = uvs[i + 2] - uvs[i];
        const float determinant = deltaUv1.x * deltaUv2.y - deltaUv1.y * deltaUv2.x;
        const float r = 1.0f / determinant;
        glm::vec3 tangent = (deltaPos1 * deltaUv2.y - deltaPos2 * deltaUv1.y) * r;
        glm::vec3 bitangent = (deltaPos2 * deltaUv1.x - deltaPos1 * deltaUv2.x) * r;
        // Collinear uvs (determinant 0) or an overflow leave inf/NaN: a zero
        // tangent is mended per vertex below, and a bitangent without a
        // direction of its own follows the mended tangent there.
        if (!isFinite(tangent)) tangent = glm::vec3(0.0f);
        const bool bitangentLost = !isFinite(bitangent);
        if (bitangentLost) bitangent = glm::vec3(0.0f);
        for (int corner = 0; corner < 3; ++corner) {
            tangents.push_back(tangent);
            bitangents.push_back(bitangent);
            lostBitangents.push_back(bitangentLost);
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& n = normals[i];
        glm::vec3& t = tangents[tangentBase + i];
        glm::vec3& b = bitangents[bitangentBase + i];
        const glm::vec3 projected = t - n * glm::dot(n, t);
        const float length = std::sqrt(projected.x * projected.x + projected.y * projected.y + projected.z * projected.z);
        const glm::vec3 unit = projected * (1.0f / length);
        // The plain normalisation stands whenever it gives a finite direction;
        // only inf/NaN (no tangent, underflowed squares) or a zero vector
        // (overflowed squares) go the scaled way.
        t = isFinite(unit) && unit != glm::vec3(0.0f) ? unit : projectedTangent(t, n);
        if (lostBitangents[i]) b = glm::cross(n, t);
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
                      std::vector<glm::vec3>& outBitangents, platform::Log& log) {
    const std::size_t count = inPositions.size();
    if (inUvs.size() != count || inNormals.size() != count || inTangents.size() != count ||
        inBitangents.size() != count) {
        log.say("Mesh not welded: its vertex arrays differ in length");
        return false;
    }
    const std::size_t existing = outPositions.size();
    if (outUvs.size() != existing || outNormals.size() != existing || outTangents.size() != existing ||
        outBitangents.size() != existing) {
        log.say("Mesh not welded: the output arrays differ in length");
        return false;
    }

    if (existing > kMaxVertices) {
        log.say("Mesh not welded: more than 65536 vertices for 16-bit indices");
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

    // Corners of a closed mesh share vertices several times over; the grid grows if not.
    WeldGrid grid(std::min(existing + count / 2, kMaxVertices));
    for (std::size_t j = 0; j < existing; ++j) grid.insert(positions[j], static_cast<std::uint32_t>(j));

    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = inPositions[i];
        const glm::vec2& uv = inUvs[i];
        const glm::vec3& n = inNormals[i];
        const std::uint32_t match = grid.lowestMatch(
            p, [&](std::uint32_t j) { return sameVertex(p, uv, n, positions[j], uvs[j], normals[j]); });
        if (match != WeldGrid::kNone) {
            indices.push_back(static_cast<std::uint16_t>(match));
            tangents[match] += inTangents[i];
            bitangents[match] += inBitangents[i];
            continue;
        }
        if (positions.size() >= kMaxVertices) {
            log.say("Mesh not welded: more than 65536 vertices for 16-bit indices");
            return false;
        }
        positions.push_back(p);
        uvs.push_back(uv);
        normals.push_back(n);
        tangents.push_back(inTangents[i]);
        bitangents.push_back(inBitangents[i]);
        indices.push_back(static_cast<std::uint16_t>(positions.size() - 1));
        grid.insert(p, static_cast<std::uint32_t>(positions.size() - 1));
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
