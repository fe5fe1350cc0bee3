#pragma once
// Word-by-word readers for the OBJ and ASCII STL files of the data tree.
// The text variants work on memory (tests and fuzzing); the file variants
// print "Impossible to open the file !" and the path when the file is missing.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace pelk {
class MeshFileCache;
}  // namespace pelk

namespace pelk::scene {

// Triangles with position/uv/normal corners, unindexed, v negated. False (and
// the arrays untouched) for a face the parser cannot read or an index out of range.
bool parseObjMesh(std::string_view text, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                  std::vector<glm::vec3>& normals);
bool parseObjPositions(std::string_view text, std::vector<glm::vec3>& positions);
bool parseStlPositions(std::string_view text, std::vector<glm::vec3>& positions);

// With files, a file is parsed once and its triangles appended from the cache after.
bool readObjMesh(const std::string& path, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals, MeshFileCache* files = nullptr);
bool readObjPositions(const std::string& path, std::vector<glm::vec3>& positions);
bool readStlPositions(const std::string& path, std::vector<glm::vec3>& positions, MeshFileCache* files = nullptr);

}  // namespace pelk::scene
