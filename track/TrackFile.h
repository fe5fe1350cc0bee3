#pragma once
// The course file: whitespace-separated words; "ramp", "straight", "left",
// "right" and "ring" are followed by 16 matrix numbers column by column,
// "besttime" by one number; every other word is skipped.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace pelk {

struct TrackRecord {
    std::string keyword;  // one of the five element keywords
    glm::mat4 matrix;     // identity where numbers were missing or unreadable
};

struct TrackFileData {
    std::vector<TrackRecord> records;  // in file order
    double bestTime = 0.0;             // as read; 0 when absent
};

// Never fails: unreadable parts are skipped. Non-finite numbers count as unreadable.
// Appends to out.records; out.bestTime changes only for a readable besttime (the last wins).
void parseTrack(std::string_view text, TrackFileData& out);
// False when the file cannot be opened (out untouched).
bool readTrackFile(const std::string& path, TrackFileData& out);

struct TrackElement {
    std::string name;  // the keyword the element is written under
    glm::mat4 matrix;
};
// The whole file as saveTrack writes it: first line, pieces, rings, best time.
std::string formatTrack(const std::vector<TrackElement>& pieces, const std::vector<glm::mat4>& rings, double bestTime);
// Writes a temporary file beside path and renames it over path, so a crash
// never leaves a truncated track. False (old file untouched) on any failure.
bool writeFileAtomically(const std::string& path, const std::string& content);

}  // namespace pelk
