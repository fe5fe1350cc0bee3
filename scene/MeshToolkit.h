#pragma once
// Tangent frames for normal mapping and the welding index builder.
#include "platform/Log.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace pelk::scene {

// |a - b| < 0.01
bool nearlyEqual(float a, float b);

// Per-triangle tangent and bitangent for every corner, tangent then
// Gram-Schmidt'ed against the normal and flipped to follow the bitangent.
// The plain result stands whenever it is finite; only an inf/NaN or zero-length
// tangent, or an inf/NaN bitangent, is replaced by a finite one.
void buildTangentFrames(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& uvs,
                        const std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                        std::vector<glm::vec3>& bitangents, platform::Log& log);

// First j (lowest index) whose position, uv and normal all match within 0.01.
bool findMatchingVertex(const glm::vec3& position, const glm::vec2& uv, const glm::vec3& normal,
                        const std::vector<glm::vec3>& outPositions, const std::vector<glm::vec2>& outUvs,
                        const std::vector<glm::vec3>& outNormals, std::uint16_t& index);

// Merges corners equal within 0.01, summing the merged tangent frames. Same
// result as the linear first-match rule, without its quadratic cost. Returns
// false (outputs untouched) when the mesh needs more than 65536 vertices.
bool buildWeldedIndex(const std::vector<glm::vec3>& inPositions, const std::vector<glm::vec2>& inUvs,
                      const std::vector<glm::vec3>& inNormals, const std::vector<glm::vec3>& inTangents,
                      const std::vector<glm::vec3>& inBitangents, std::vector<std::uint16_t>& outIndices,
                      std::vector<glm::vec3>& outPositions, std::vector<glm::vec2>& outUvs,
                      std::vector<glm::vec3>& outNormals, std::vector<glm::vec3>& outTangents,
                      std::vector<glm::vec3>& outBitangents, platform::Log& log);

}  // namespace pelk::scene
