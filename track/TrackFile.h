#pragma once
// The course file: whitespace-separated words; "ramp", "straight", "left",
// "right" and "ring" are followed by 16 matrix numbers column by column,
// "besttime" by one number; every other word is skipped.
#include <glm/glm.hpp>

#include <cstddef>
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
// A course of a few thousand records is plenty: a file beyond these is refused whole.
constexpr std::size_t maxTrackRecords = 10000;
constexpr std::size_t maxTrackFileBytes = 16u << 20;
// Why a track file gave no course: missing (there is no file) or why, in a phrase.
struct TrackReadProblem {
    bool missing = false;
    std::string why;
};
// False when the file cannot be opened (out untouched).
bool readTrackFile(const std::string& path, TrackFileData& out);
// The same, and why not: anything but a regular file (a FIFO never blocks the read),
// more than maxTrackFileBytes or maxTrackRecords are refused too.
bool readTrackFile(const std::string& path, TrackFileData& out, TrackReadProblem& problem);

struct TrackElement {
    std::string name;  // the keyword the element is written under
    glm::mat4 matrix;
};
// The whole file as saveTrack writes it: first line, pieces, rings, best time.
std::string formatTrack(const std::vector<TrackElement>& pieces, const std::vector<glm::mat4>& rings, double bestTime);
// How writeFileAtomically treats what is at the path and the disk.
struct AtomicWrite {
    // fsync the file and its folder: false for a file that is only made again if lost.
    bool flush = true;
    // The path may be a link to a regular file this user owns, written through (the
    // options file in a dotfile manager's care); any other link is refused.
    bool ownLinkAllowed = false;
    // Permission bits always given to the file written (besides the old file's own).
    unsigned leastMode = 0;
};
// Writes a temporary file (created exclusively) beside path and renames it over path, so a
// crash never leaves a truncated file. Never writes through a link: false (what is there
// untouched) on any failure, and when path is a link, FIFO, device, socket or folder.
bool writeFileAtomically(const std::string& path, const std::string& content);
// The same; on failure why says why in a phrase.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string& why,
                         const AtomicWrite& rules = {});

}  // namespace pelk
