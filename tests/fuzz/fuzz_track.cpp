// The course file reader: whatever the file holds, every matrix element and the
// best time that reach the game are finite, records keep their keyword, and
// what the writer makes of them reads back the same to 6 significant digits.
#include "tests/fuzz/FuzzCheck.h"
#include "track/TrackFile.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

bool isElementKeyword(const std::string& word) {
    return word == "ramp" || word == "straight" || word == "left" || word == "right" || word == "ring";
}

// Writing keeps 6 significant digits; reading rounds to float once more.
bool closeAfterRoundTrip(double written, double read) {
    return std::fabs(written - read) <= 1e-5 * std::fabs(written) + 1e-44;
}

void checkRecords(const pelk::TrackFileData& data, std::size_t from) {
    for (std::size_t i = from; i < data.records.size(); ++i) {
        FUZZ_CHECK(isElementKeyword(data.records[i].keyword));
        const float* elements = glm::value_ptr(data.records[i].matrix);
        for (int e = 0; e < 16; ++e) FUZZ_CHECK(pelk::fuzz::finite(elements[e]));
    }
    FUZZ_CHECK(std::isfinite(data.bestTime));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A record already in the list must survive: the reader appends.
    pelk::TrackFileData parsed;
    parsed.records.push_back({"ring", glm::mat4(2.0f)});
    pelk::parseTrack(text, parsed);
    FUZZ_CHECK(!parsed.records.empty() && parsed.records[0].keyword == "ring" &&
               parsed.records[0].matrix == glm::mat4(2.0f));
    checkRecords(parsed, 1);

    // Save and load again: pieces first, then rings, each in file order.
    std::vector<pelk::TrackElement> pieces;
    std::vector<glm::mat4> rings;
    for (std::size_t i = 1; i < parsed.records.size(); ++i) {
        const pelk::TrackRecord& record = parsed.records[i];
        if (record.keyword == "ring") {
            rings.push_back(record.matrix);
        } else {
            pieces.push_back({record.keyword, record.matrix});
        }
    }
    pelk::TrackFileData reread;
    pelk::parseTrack(pelk::formatTrack(pieces, rings, parsed.bestTime), reread);
    checkRecords(reread, 0);
    FUZZ_CHECK(reread.records.size() == pieces.size() + rings.size());
    FUZZ_CHECK(closeAfterRoundTrip(parsed.bestTime, reread.bestTime));
    for (std::size_t i = 0; i < reread.records.size(); ++i) {
        const bool isPiece = i < pieces.size();
        const glm::mat4& written = isPiece ? pieces[i].matrix : rings[i - pieces.size()];
        FUZZ_CHECK(reread.records[i].keyword == (isPiece ? pieces[i].name : std::string("ring")));
        const float* before = glm::value_ptr(written);
        const float* after = glm::value_ptr(reread.records[i].matrix);
        for (int e = 0; e < 16; ++e) FUZZ_CHECK(closeAfterRoundTrip(before[e], after[e]));
    }
    return 0;
}
