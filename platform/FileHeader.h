#pragma once
// The start the game's binary files share: eight bytes naming the kind of file, then its
// version as a little-endian u32.
#include <cstddef>
#include <cstdint>
#include <string>

namespace pelk::platform {

class FileHeader {
public:
    // Empty when data (size bytes) starts a file of this magic and version with at least
    // headerSize bytes; otherwise why not, in a phrase: "empty file", "not a <kind> file",
    // "truncated header", "version 2, expected 1".
    static std::string problem(const unsigned char* data, std::size_t size, const char (&magic)[8],
                               std::size_t headerSize, std::uint32_t version, const char* kind);
    // Empty when a count the header gives lies in least..most; else "N things, expected ...".
    static std::string countProblem(std::uint32_t count, std::uint32_t least, std::uint32_t most, const char* things);
    // Empty when the file is as long as its header says; else "truncated: ..." or "trailing bytes: ...".
    static std::string sizeProblem(std::size_t size, std::size_t expected);
};

}  // namespace pelk::platform
