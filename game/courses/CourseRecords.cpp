/*
 * Keeps the best time and medal of each course in memory and in a small text file. load fills
 * records through parse and sorts trouble into three states: kept holds unreadable lines, foreign
 * marks a file to move aside before the first write, and refused blocks saving. offer improves a
 * record and calls save, which honours those states before it writes what text builds.
 */
#include "game/courses/CourseRecords.h"

#include "game/race/BestTimes.h"
#include "platform/FolderLock.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "track/TrackFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace pelk {

namespace {

// Accepts digits only, so a sign, a point or an empty word fails. Nine digits reach at most
// 999999999, which fits 32 bits, so the sum cannot overflow. out is written only on success.
bool wholeMs(const std::string& word, std::uint32_t& out) {
    if (word.empty() || word.size() > 9) return false;
    std::uint32_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    out = value;
    return true;
}

}  // namespace

// Reads nothing yet: until load runs there are no records. The log and the lock are borrowed and
// must outlive this object.
CourseRecords::CourseRecords(std::string path, platform::Log& sink, const platform::FolderLock* lock)
    : filePath(std::move(path)), log(&sink), folderLock(lock) {}

// Fails only on a wrong first line, and then leaves out and keptLines untouched. A bad line
// further down does not fail the file; it goes to keptLines.
bool CourseRecords::parse(std::string_view text, std::vector<std::pair<std::string, CourseRecord>>& out,
                          std::vector<std::string>& keptLines, std::string& why) {
    const std::size_t firstEnd = text.find('\n');
    std::string_view first = text.substr(0, firstEnd);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != header) {
        why = "it is not a records file (its first line is not \"" + std::string(header) + "\")";
        return false;
    }
    // A file with only its header has no line end to skip past and yields no records, which still
    // counts as success.
    text = firstEnd == std::string_view::npos ? std::string_view{} : text.substr(firstEnd + 1);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are dropped, so the next save writes the file without them.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        std::istringstream words{std::string(line)};
        std::string course, time, medal, extra;
        words >> course >> time >> medal;
        CourseRecord record;
        const std::optional<Medal> readMedal = Medals::fromName(medal);
        bool listed = false;
        for (const auto& known : out) listed = listed || known.first == course;
        // A missing word arrives here as an empty string and is turned down like a malformed one.
        // A fourth word or a course already listed also sends the line to keptLines, so the first
        // good line about a course wins.
        if (!wholeMs(time, record.bestMs) || !readMedal || (words >> extra) || listed) {
            keptLines.emplace_back(line);
            continue;
        }
        record.medal = *readMedal;
        out.emplace_back(course, record);
    }
    return true;
}

void CourseRecords::load() {
    // Leftovers of saves killed midway, from before this run.
    if (!folderLock || !folderLock->takenByAnother()) {
        // The path is split at its last slash: "a/b" cleans folder "a" of leftovers of "b", and a
        // bare "b" cleans the current folder.
        const std::size_t slash = filePath.rfind('/');
        platform::removeStaleTemporaries(slash == std::string::npos ? "." : filePath.substr(0, slash),
                                         {filePath.substr(slash == std::string::npos ? 0 : slash + 1)},
                                         platform::processStartTime());
    }
    // All four are reset so that loading again mixes nothing from the previous read, and an
    // earlier refusal no longer blocks saving.
    records.clear();
    kept.clear();
    foreign = false;
    refused.clear();
    std::string content;
    int error = 0;
    std::string why;
    if (!platform::readRegularFile(filePath, maxFileBytes, content, error, why, platform::Links::Refuse)) {
        // No file yet is the normal first run: the list stays empty and saving stays allowed.
        if (error == ENOENT) return;
        // Too large is a file of someone else's: kept aside. Anything else (a link, a FIFO,
        // a file this user may not read) is the player's to mend and stays as it is.
        if (error == EFBIG) {
            foreign = true;
            log->say(platform::line("The records ", filePath, " could not be read (", why, "): no records yet."));
        } else {
            // A non-empty refused makes save give up until another load clears it; new records
            // then live in memory only.
            refused = why;
            log->say(platform::line("The records ", filePath, " could not be read (", why,
                                    "): no records yet, and the file is not saved over in this run."));
        }
        return;
    }
    if (!parse(content, records, kept, why)) {
        foreign = true;
        records.clear();
        kept.clear();
        log->say(platform::line("The records ", filePath, " were not read: ", why, "; no records yet."));
        return;
    }
    if (!kept.empty()) {
        log->say(platform::line("The records ", filePath, " have ", kept.size(),
                                " broken line(s): skipped, and kept as they are."));
    }
}

std::optional<CourseRecord> CourseRecords::find(const std::string& course) const {
    for (const auto& known : records) {
        if (known.first == course) return known.second;
    }
    return std::nullopt;
}

bool CourseRecords::offer(const std::string& course, double bestTime, Medal earned) {
    // Written as a negated comparison so that NaN is turned away too, along with negative times
    // and the value that stands for no time.
    if (!(bestTime >= 0.0) || bestTime >= noBestTime) return false;
    const auto ms = static_cast<std::uint32_t>(std::floor(bestTime));
    CourseRecord* record = nullptr;
    for (auto& known : records) {
        if (known.first == course) record = &known.second;
    }
    // Times compare in whole milliseconds: 81234.9 is floored to 81234 and does not beat a stored
    // 81234. The medal is not looked at in that case either.
    if (record && ms >= record->bestMs) return false;
    if (!record) {
        records.emplace_back(course, CourseRecord{});
        // Taken after the insertion, since growing the vector may move its elements.
        record = &records.back().second;
    }
    record->bestMs = ms;
    // A faster run never lowers the medal, as the larger of the two enumerators is kept.
    record->medal = std::max(record->medal, earned);
    // A broken line about this course is replaced by the new record.
    for (auto line = kept.begin(); line != kept.end();) {
        std::istringstream words(*line);
        std::string first;
        words >> first;
        line = first == course ? kept.erase(line) : line + 1;
    }
    // The result is not passed on: true from offer means the record in memory improved, even when
    // the file could not be written.
    save();
    return true;
}

// Kept lines follow the good records, so a second line about a course stays behind the first and
// is sorted out the same way on the next load.
std::string CourseRecords::text() const {
    std::string out = std::string(header) + "\n";
    for (const auto& known : records) {
        out += known.first + " " + std::to_string(known.second.bestMs) + " " + Medals::name(known.second.medal) + "\n";
    }
    for (const std::string& line : kept) out += line + "\n";
    return out;
}

// The checks run before anything on disk is touched, and a false return leaves the records in
// memory as they are.
bool CourseRecords::save() {
    if (folderLock && folderLock->takenByAnother()) return false;
    if (!refused.empty()) {
        log->say(platform::line("The records ", filePath, " are not saved: the file there could not be read (", refused,
                                ") and is kept as it is."));
        return false;
    }
    if (foreign) {
        int error = 0;
        const std::string aside = platform::keepAside(filePath, error);
        // ENOENT means the file has gone meanwhile, so there is nothing to keep and writing may go
        // on.
        if (aside.empty() && error != ENOENT) {
            log->say(platform::line("The records ", filePath, " are not ours and could not be kept aside (",
                                    std::strerror(error), "): not saved."));
            return false;
        }
        if (!aside.empty()) {
            log->say(platform::line("The records ", filePath, " that were not ours are kept as ", aside, "."));
        }
        // Cleared only once the old file is out of the way: a failed move is tried again at the
        // next save, and later saves do not set aside the file written here.
        foreign = false;
    }
    std::string why;
    if (!writeFileAtomically(filePath, text(), why)) {
        log->say(platform::line("The records ", filePath, " could not be saved: ", why));
        return false;
    }
    return true;
}

}  // namespace pelk
