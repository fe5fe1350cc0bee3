/*
 * Prepares mesh arrays for normal mapping and issues the lit draw that uses them. Loading first
 * looks for a finished mesh in the cache; otherwise it reads the corners, computes a tangent frame
 * for each, welds equal corners and offers the result to the cache. The caller uploads the arrays
 * into a MeshBuffers before passing that to the draw.
 */
#include "scene/NormalMapping.h"

#include "scene/AssetCache.h"
#include "scene/MeshToolkit.h"
#include "scene/SceneObject.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"

#include <glm/gtc/type_ptr.hpp>

namespace pelk::scene {

void buildNormalMappedArrays(const std::vector<glm::vec3>& cornerPositions, const std::vector<glm::vec2>& cornerUvs,
                             const std::vector<glm::vec3>& cornerNormals, std::vector<std::uint16_t>& indices,
                             std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                             std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                             std::vector<glm::vec3>& bitangents) {
    std::vector<glm::vec3> cornerTangents;
    std::vector<glm::vec3> cornerBitangents;
    // Frames are computed before welding because welding sums the tangents and bitangents of the
    // corners it merges, which smooths them across shared vertices.
    buildTangentFrames(cornerPositions, cornerUvs, cornerNormals, cornerTangents, cornerBitangents);
    // A refused weld leaves the out arrays as they came in, so they are cleared together;
    // otherwise whatever the caller had in them would be taken for this mesh.
    if (!buildWeldedIndex(cornerPositions, cornerUvs, cornerNormals, cornerTangents, cornerBitangents, indices,
                          positions, uvs, normals, tangents, bitangents)) {
        // Wrapped 16-bit indices would draw garbage; an empty mesh draws nothing.
        indices.clear();
        positions.clear();
        uvs.clear();
        normals.clear();
        tangents.clear();
        bitangents.clear();
    }
}

void loadNormalMappedMesh(SceneObject& object, const std::string& path, std::vector<std::uint16_t>& indices,
                          std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                          std::vector<glm::vec3>& normals, std::vector<glm::vec3>& tangents,
                          std::vector<glm::vec3>& bitangents, AssetCache* cache) {
    // Without a cache the file is read and welded on each call.
    if (cache) {
        // A hit skips both reading and welding. The arrays are copied, so the object can change
        // its own without touching the cached mesh.
        if (const AssetCache::WeldedMesh* welded = cache->weldedMesh(path)) {
            indices = welded->indices;
            positions = welded->positions;
            uvs = welded->uvs;
            normals = welded->normals;
            tangents = welded->tangents;
            bitangents = welded->bitangents;
            return;
        }
    }
    std::vector<glm::vec3> cornerPositions;
    std::vector<glm::vec2> cornerUvs;
    std::vector<glm::vec3> cornerNormals;
    // A missing mesh has been reported by the reader and leaves empty arrays: the object draws nothing.
    const bool read = object.loadObjMesh(path, cornerPositions, cornerUvs, cornerNormals, cache);
    buildNormalMappedArrays(cornerPositions, cornerUvs, cornerNormals, indices, positions, uvs, normals, tangents,
                            bitangents);
    // Only a successful read is stored, so a file that failed is tried again by the next object. A
    // mesh that was read but is too big to weld is stored as empty arrays.
    if (cache && read) cache->storeWeldedMesh(path, {indices, positions, uvs, normals, tangents, bitangents});
}

void drawNormalMapped(const ShaderProgram& program, const Texture& diffuse, const Texture& normalMap,
                      const glm::vec3& lightPosWorld, const glm::mat4& model, const MeshBuffers& mesh) {
    // glUniform calls act on the current program, so this has to come before them.
    glUseProgram(program.programHandle());
    // A sampler uniform takes the texture unit's number, here 0, and not the texture's handle.
    glUniform1i(program.uniform("DiffuseTextureSampler"), 0);
    // glBindTexture binds to the active unit, so each unit is selected before its picture is
    // bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, diffuse.handle());
    glUniform1i(program.uniform("NormalTextureSampler"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normalMap.handle());
    glUniform3f(program.uniform("lightPosWorld"), lightPosWorld.x, lightPosWorld.y, lightPosWorld.z);
    // GL_FALSE means no transpose: glm already stores matrices by column, as OpenGL expects.
    glUniformMatrix4fv(program.uniform("M"), 1, GL_FALSE, glm::value_ptr(model));
    mesh.draw();
}

}  // namespace pelk::scene
