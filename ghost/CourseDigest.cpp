/*
 * Reduces a course to one 64-bit number. The overloads for a loaded course and for file records
 * first sort their input into pieces and rings, then call the two-list overload, which does the
 * hashing. Changing the order of the hashed values or their text form would make ghosts already
 * stored fail their course check.
 */
#include "ghost/CourseDigest.h"

#include "track/DrawnCourse.h"
#include "track/Track.h"

#include <glm/gtc/type_ptr.hpp>

#include <charconv>
#include <string>

namespace pelk::ghost {

namespace {

class Fnv1a64 {
public:
    void bytes(const char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            // The cast keeps bytes of 0x80 and above from being sign-extended over the upper bits
            // of value.
            value ^= static_cast<unsigned char>(data[i]);
            value *= 0x100000001b3ULL;
        }
    }
    void count(std::size_t n) {
        char le[8];
        // Shifting gives the same bytes on any machine: 258 becomes 2, 1 and six zeros.
        for (int i = 0; i < 8; ++i) le[i] = static_cast<char>((static_cast<std::uint64_t>(n) >> (8 * i)) & 0xffu);
        bytes(le, sizeof le);
    }
    // The terminator parts the word from the number after it: without it "a1" then "2 " would hash
    // like "a" then "12 ".
    void text(const std::string& word) { bytes(word.c_str(), word.size() + 1); }  // with its terminator
    // The number as the track file stores it: reading the file back gives the same text.
    void number(float v) {
        char buffer[32];
        // The bound leaves one byte for the space; 0.1f gives "0.1".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, v, std::chars_format::general, 6);
        char* end = result.ptr;
        *end++ = ' ';
        bytes(buffer, static_cast<std::size_t>(end - buffer));
    }
    void matrix(const glm::mat4& m) {
        const float* e = glm::value_ptr(m);
        for (int i = 0; i < 16; ++i) number(e[i]);
    }
    std::uint64_t value = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t courseDigest(const std::vector<TrackElement>& pieces, const std::vector<glm::mat4>& rings) {
    Fnv1a64 h;
    h.count(pieces.size());
    for (const TrackElement& piece : pieces) {
        h.text(piece.name);
        h.matrix(piece.matrix);
    }
    h.count(rings.size());
    for (const glm::mat4& ring : rings) h.matrix(ring);
    return h.value;
}

std::uint64_t courseDigest(const DrawnCourse& drawn) {
    std::vector<TrackElement> named;
    named.reserve(drawn.pieces.size());
    for (const auto& object : drawn.pieces) {
        // Objects of other types are left out, so the piece count hashed is that of named, not of
        // drawn.pieces.
        if (auto* piece = dynamic_cast<const scene::Track*>(object.get())) {
            named.push_back({piece->getName(), piece->modelMatrix});
        }
    }
    std::vector<glm::mat4> placed;
    placed.reserve(drawn.rings.size());
    for (const auto& ring : drawn.rings) placed.push_back(ring->modelMatrix);
    return courseDigest(named, placed);
}

std::uint64_t courseDigest(const std::vector<TrackRecord>& records) {
    std::vector<TrackElement> pieces;
    std::vector<glm::mat4> rings;
    for (const TrackRecord& record : records) {
        if (record.keyword == "ring") {
            rings.push_back(record.matrix);
        } else {
            pieces.push_back({record.keyword, record.matrix});
        }
    }
    return courseDigest(pieces, rings);
}

}  // namespace pelk::ghost
