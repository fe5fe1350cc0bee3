#pragma once
// The player's records, one per course of the set: the best time and the medal it earned.
// Kept in the player's folder beside the track file ("records"), which an update never
// ships over. The file:
//   zorvel-records 1
//   <course file> <best time, whole ms> <medal: author gold silver bronze none>
// A course's best run is its own ghost file beside its track (CourseCatalogue::ghostPathIn).
#include "game/courses/Medals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk {

namespace platform {
class FolderLock;
}  // namespace platform

struct CourseRecord {
    std::uint32_t bestMs = 0;
    Medal medal = Medal::None;
    bool operator==(const CourseRecord& other) const { return bestMs == other.bestMs && medal == other.medal; }
};

class CourseRecords {
public:
    static constexpr const char* header = "zorvel-records 1";
    static constexpr std::size_t maxFileBytes = 1u << 20;

    // lock: the player's folder lock, not owned; while another game holds the folder the
    // records are read but never written. nullptr: no lock is kept.
    explicit CourseRecords(std::string filePath, const platform::FolderLock* lock = nullptr);

    // Reads the file. A file that is not ours (no header, not a regular file, too large)
    // or has broken lines is said in one line; what cannot be read counts as no record.
    void load();
    // The course's record, if it has one.
    std::optional<CourseRecord> find(const std::string& course) const;
    // A win on course with its best time: a new record when there was none or the time is
    // strictly shorter (the medal never goes down). Saved at once; every other course's
    // record (and every line this game cannot read) is written back as it was. A foreign
    // file is first kept aside as "<file>.unreadable" (or "-2", "-3", ... beside an earlier
    // one; one line says so), never written over; one that could not be read at all (a
    // link, a FIFO, no permission) stays as it is and nothing is saved.
    // True when the record changed. Times of noBestTime or more (nothing raced) are no record.
    bool offer(const std::string& course, double bestTime, Medal earned);

    // The file's records; the lines that are not records (kept as they are) go to kept.
    // False, with why, when the text is not a records file at all.
    static bool parse(std::string_view text, std::vector<std::pair<std::string, CourseRecord>>& records,
                      std::vector<std::string>& kept, std::string& why);
    std::string text() const;

    const std::string& path() const { return filePath; }

private:
    bool save();

    std::string filePath;
    const platform::FolderLock* folderLock;
    std::vector<std::pair<std::string, CourseRecord>> records;
    std::vector<std::string> kept;
    bool foreign = false;  // the file there is not a records file: kept aside before a save
    std::string refused;   // why the file there could not be read at all: never saved over
};

}  // namespace pelk
