// The OBJ mesh reader: one position, uv and normal per triangle corner, so the
// three outputs grow together by whole triangles; a refused file leaves them
// as they were, and what was in them before is never touched.
#include "scene/MeshReader.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const glm::vec3 marker(-7.5f, 3.25f, 1e30f);
    std::vector<glm::vec3> positions{marker};
    std::vector<glm::vec2> uvs{glm::vec2(marker)};
    std::vector<glm::vec3> normals{marker};

    const bool read = pelk::scene::parseObjMesh(text, positions, uvs, normals);

    FUZZ_CHECK(positions.size() == uvs.size() && uvs.size() == normals.size());
    FUZZ_CHECK((positions.size() - 1) % 3 == 0);
    if (!read) FUZZ_CHECK(positions.size() == 1);
    // Bitwise: the first entries are exactly the ones given.
    FUZZ_CHECK(std::memcmp(&positions[0], &marker, sizeof marker) == 0);
    FUZZ_CHECK(std::memcmp(&normals[0], &marker, sizeof marker) == 0);
    const glm::vec2 uvMarker(marker);
    FUZZ_CHECK(std::memcmp(&uvs[0], &uvMarker, sizeof uvMarker) == 0);
    // Nothing non-finite is handed onward.
    for (std::size_t i = 1; i < positions.size(); ++i) {
        for (int c = 0; c < 3; ++c) FUZZ_CHECK(pelk::fuzz::finite(positions[i][c]) && pelk::fuzz::finite(normals[i][c]));
        for (int c = 0; c < 2; ++c) FUZZ_CHECK(pelk::fuzz::finite(uvs[i][c]));
    }
    return 0;
}
