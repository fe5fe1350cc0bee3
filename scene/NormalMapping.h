#pragma once
// What the marble, its head and the track pieces have in common: corner lists
// turned into welded, tangent-framed arrays, and the lit normal-mapped draw.
#include "scene/MeshBuffers.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace pelk {
class AssetCache;
class ShaderProgram;
class Texture;
}  // namespace pelk

namespace pelk::scene {

class SceneObject;

// Tangent frames per corner, then welding into the out arrays. A mesh too big
// for 16-bit indices leaves every out array empty, so it simply draws nothing.
void buildNormalMappedArrays(const std::vector<glm::vec3>& cornerPositions, const std::vector<glm::vec2>& cornerUvs,
                             const std::vector<glm::vec3>& cornerNormals, std::vector<std::uint16_t>& indices,
                             std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                             std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                             std::vector<glm::vec3>& bitangents);

// The object's loadObjMesh of path, then buildNormalMappedArrays into the out
// arrays. With files (setup's) a file is read and welded only once.
void loadNormalMappedMesh(SceneObject& object, const std::string& path, std::vector<std::uint16_t>& indices,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                          std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                          std::vector<glm::vec3>& bitangents, AssetCache* files = nullptr);

// Makes the program current, binds the diffuse picture to unit 0 and the normal
// map to unit 1 (left active), sets "lightPosWorld" and "M", draws the mesh.
// The caller has set the per-frame uniforms ("V", "P", "depthBiasVP", "shadowMap").
void drawNormalMapped(const ShaderProgram& program, const Texture& diffuse, const Texture& normalMap,
                      const glm::vec3& lightPosWorld, const glm::mat4& model, const MeshBuffers& mesh);

}  // namespace pelk::scene
