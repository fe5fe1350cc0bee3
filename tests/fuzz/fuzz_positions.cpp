// The position-only readers (OBJ "v" records, STL "vertex" records): they always
// finish, append without touching what was there, and never make more
// positions than the text has keywords.
#include "scene/MeshReader.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

std::size_t occurrences(std::string_view text, std::string_view keyword) {
    std::size_t count = 0;
    for (std::size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) ++count;
    return count;
}

using Reader = bool (*)(std::string_view, std::vector<glm::vec3>&);

void check(Reader reader, std::string_view text, std::string_view keyword) {
    const glm::vec3 marker(1e-30f, -2.0f, 4096.5f);
    std::vector<glm::vec3> positions{marker};
    FUZZ_CHECK(reader(text, positions));
    FUZZ_CHECK(std::memcmp(&positions[0], &marker, sizeof marker) == 0);
    FUZZ_CHECK(positions.size() - 1 <= occurrences(text, keyword));
    for (std::size_t i = 1; i < positions.size(); ++i) {
        for (int c = 0; c < 3; ++c) FUZZ_CHECK(pelk::fuzz::finite(positions[i][c]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(pelk::scene::parseObjPositions, text, "v");
    check(pelk::scene::parseStlPositions, text, "vertex");
    return 0;
}
