#include "scene/MeshReader.h"

#include "platform/RegularFile.h"
#include "scene/MeshFileCache.h"
#include "scene/TextScanner.h"

#include <cerrno>
#include <cmath>
#include <iostream>
#include <iterator>
#include <utility>

namespace pelk::scene {

namespace {

// The rest of a skipped line is read through a 1000-character buffer.
constexpr std::size_t kSkipChars = 999;

void reportParserFailure() {
    std::cout << "File can't be read by our simple parser :-( Try exporting with other options\n" << std::flush;
}

// "%f %f %f\n" (or fewer fields): components that do not convert stay 0.
// Returns the number converted; the trailing white space is only consumed
// when every field converted, as fscanf stops at the first failing directive.
// An infinite or NaN component is read past but kept at 0, so no mesh ever hands
// a non-finite position to the renderer or the physics world.
int scanFloats(TextScanner& scanner, float* fields, int count) {
    for (int i = 0; i < count; ++i) {
        if (!scanner.readFloat(fields[i])) return i;
        if (!std::isfinite(fields[i])) fields[i] = 0.0f;
    }
    scanner.skipSpace();
    return count;
}

// "%d/%d/%d %d/%d/%d %d/%d/%d\n": the number of integers converted.
int scanFace(TextScanner& scanner, long long (&fields)[9]) {
    for (int i = 0; i < 9; ++i) {
        if (i % 3 != 0 && !scanner.matchChar('/')) return i;
        if (!scanner.readInt(fields[i])) return i;
    }
    scanner.skipSpace();
    return 9;
}

// A 1-based index that names one of the count records read.
bool inRange(long long index, std::size_t count) {
    return index >= 1 && static_cast<unsigned long long>(index) <= count;
}

// Reads the whole file; false when it cannot be opened.
// Far beyond any mesh of ours (the largest is a few MiB): a link to /dev/zero or a huge
// file is refused instead of filling memory.
constexpr std::size_t maxMeshBytes = 64u << 20;

bool slurp(const std::string& path, std::string& text) {
    int error = 0;
    std::string why;
    if (!platform::readRegularFile(path, maxMeshBytes, text, error, why)) {
        std::cout << "Impossible to open the file !\n" << path;
        // A missing file says what it always has; anything else says why besides.
        if (error != ENOENT) std::cout << " (" << why << ")\n";
        std::cout << std::flush;
        return false;
    }
    return true;
}

// Positions of every record starting with keyword; every word of the file is compared.
bool parseKeywordPositions(std::string_view text, std::string_view keyword, std::vector<glm::vec3>& positions) {
    TextScanner scanner(text);
    std::string_view word;
    while (scanner.readWord(word)) {
        if (word == keyword) {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            scanFloats(scanner, xyz, 3);
            positions.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
    }
    return true;
}

}  // namespace

bool parseObjMesh(std::string_view text, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                  std::vector<glm::vec3>& normals) {
    std::vector<glm::vec3> positionsRead;
    std::vector<glm::vec2> uvsRead;
    std::vector<glm::vec3> normalsRead;
    std::vector<long long> positionIndices;
    std::vector<long long> uvIndices;
    std::vector<long long> normalIndices;

    TextScanner scanner(text);
    std::string_view word;
    while (scanner.readWord(word)) {
        if (word == "v") {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            scanFloats(scanner, xyz, 3);
            positionsRead.emplace_back(xyz[0], xyz[1], xyz[2]);
        } else if (word == "vt") {
            float uv[2] = {0.0f, 0.0f};
            scanFloats(scanner, uv, 2);
            // Pictures are stored top row first; the repeat wrap makes -v sample row 1 - v.
            uvsRead.emplace_back(uv[0], -uv[1]);
        } else if (word == "vn") {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            scanFloats(scanner, xyz, 3);
            normalsRead.emplace_back(xyz[0], xyz[1], xyz[2]);
        } else if (word == "f") {
            long long corner[9];
            if (scanFace(scanner, corner) != 9) {
                reportParserFailure();
                return false;
            }
            for (int c = 0; c < 3; ++c) {
                positionIndices.push_back(corner[c * 3]);
                uvIndices.push_back(corner[c * 3 + 1]);
                normalIndices.push_back(corner[c * 3 + 2]);
            }
        } else {
            // Comments, names, groups, materials: the longest words land here too.
            scanner.skipLine(kSkipChars);
        }
    }

    // Indices may point forward, so they are checked only once every record is known.
    for (std::size_t k = 0; k < positionIndices.size(); ++k) {
        if (!inRange(positionIndices[k], positionsRead.size()) || !inRange(uvIndices[k], uvsRead.size()) ||
            !inRange(normalIndices[k], normalsRead.size())) {
            reportParserFailure();
            return false;
        }
    }
    positions.reserve(positions.size() + positionIndices.size());
    uvs.reserve(uvs.size() + uvIndices.size());
    normals.reserve(normals.size() + normalIndices.size());
    for (std::size_t k = 0; k < positionIndices.size(); ++k) {
        positions.push_back(positionsRead[static_cast<std::size_t>(positionIndices[k] - 1)]);
        uvs.push_back(uvsRead[static_cast<std::size_t>(uvIndices[k] - 1)]);
        normals.push_back(normalsRead[static_cast<std::size_t>(normalIndices[k] - 1)]);
    }
    return true;
}

bool parseObjPositions(std::string_view text, std::vector<glm::vec3>& positions) {
    return parseKeywordPositions(text, "v", positions);
}

bool parseStlPositions(std::string_view text, std::vector<glm::vec3>& positions) {
    return parseKeywordPositions(text, "vertex", positions);
}

bool readObjMesh(const std::string& path, std::vector<glm::vec3>& positions, std::vector<glm::vec2>& uvs,
                 std::vector<glm::vec3>& normals, MeshFileCache* cache) {
    std::string text;
    if (!cache) return slurp(path, text) && parseObjMesh(text, positions, uvs, normals);

    // During setup a file is parsed once; a failing one is tried (and reported) every time.
    const MeshFileCache::Corners* corners = cache->objMesh(path);
    if (!corners) {
        MeshFileCache::Corners parsed;
        if (!slurp(path, text) || !parseObjMesh(text, parsed.positions, parsed.uvs, parsed.normals)) return false;
        cache->storeObjMesh(path, std::move(parsed));
        corners = cache->objMesh(path);
    }
    positions.insert(positions.end(), corners->positions.begin(), corners->positions.end());
    uvs.insert(uvs.end(), corners->uvs.begin(), corners->uvs.end());
    normals.insert(normals.end(), corners->normals.begin(), corners->normals.end());
    return true;
}

bool readObjPositions(const std::string& path, std::vector<glm::vec3>& positions) {
    std::string text;
    return slurp(path, text) && parseObjPositions(text, positions);
}

bool readStlPositions(const std::string& path, std::vector<glm::vec3>& positions, MeshFileCache* cache) {
    std::string text;
    if (!cache) return slurp(path, text) && parseStlPositions(text, positions);

    const std::vector<glm::vec3>* cached = cache->stlPositions(path);
    if (!cached) {
        std::vector<glm::vec3> parsed;
        if (!slurp(path, text) || !parseStlPositions(text, parsed)) return false;
        cache->storeStlPositions(path, std::move(parsed));
        cached = cache->stlPositions(path);
    }
    positions.insert(positions.end(), cached->begin(), cached->end());
    return true;
}

}  // namespace pelk::scene
