/*
 * Checks a binary file's opening bytes, a count and the total length; each check returns an empty
 * string for success or a phrase saying what is wrong, so callers test for emptiness.
 */
#include "platform/FileHeader.h"

#include "platform/LittleEndianReader.h"

#include <cstring>

namespace pelk::platform {

std::string FileHeader::problem(const unsigned char* data, std::size_t size, const char (&magic)[8],
                                std::size_t headerSize, std::uint32_t version, const char* kind) {
    // Tested first: comparing zero bytes matches any magic, so an empty file would be reported as
    // truncated.
    if (size == 0) return "empty file";
    // A cut-off magic is a truncated file, anything else in its place another kind of file.
    const std::size_t magicBytes = size < sizeof magic ? size : sizeof magic;
    if (std::memcmp(data, magic, magicBytes) != 0) return std::string("not a ") + kind + " file";
    // The second test keeps the four version bytes readable even when headerSize is under 12.
    if (size < headerSize || size < sizeof magic + 4) return "truncated header";
    const std::uint32_t found = LittleEndianReader(data + sizeof magic).u32();
    if (found != version) return "version " + std::to_string(found) + ", expected " + std::to_string(version);
    return {};
}

std::string FileHeader::countProblem(std::uint32_t count, std::uint32_t least, std::uint32_t most, const char* things) {
    if (count >= least && count <= most) return {};
    // With least at 0 only a count above most gets here, so the phrase names just the upper limit.
    if (least == 0) return std::to_string(count) + " " + things + ", at most " + std::to_string(most);
    return std::to_string(count) + " " + things + ", expected " + std::to_string(least) + " to " + std::to_string(most);
}

std::string FileHeader::sizeProblem(std::size_t size, std::size_t expected) {
    if (size == expected) return {};
    return (size < expected ? "truncated: " : "trailing bytes: ") + std::to_string(size) + " bytes, expected " +
           std::to_string(expected);
}

}  // namespace pelk::platform
