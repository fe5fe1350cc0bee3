/*
 * Reads and extends the player's course list, where each entry has a track file of its own. load
 * sorts the lines into those shown and those merely kept, and text writes both groups back. What
 * load learned about a list it could not use steers add: a foreign one is moved aside first, a
 * refused one blocks saving. add creates the track file before it rewrites the list, and removes
 * it again if a later step fails.
 */
#include "game/courses/PlayerCourses.h"

#include "platform/FolderLock.h"
#include "platform/RegularFile.h"
#include "track/TrackFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string_view>
#include <utility>

namespace pelk {

namespace {

// The names a save gives (p1.track, p2.track, ...): a list naming a shipped course, the
// course of the day or a path elsewhere would show that file twice or as the player's own.
bool savedCourseFile(const std::string& file) {
    const std::string suffix = ".track";
    // The length test comes first, so the indexing after it stays in range, and "p.track" is out
    // for having no number. A leading 0 is refused because a save counts from 1 without padding:
    // p12.track passes, p01.track doesn't.
    if (file.size() <= 1 + suffix.size() || file[0] != 'p' || file[1] == '0') return false;
    if (file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = 1; i < file.size() - suffix.size(); ++i) {
        if (file[i] < '0' || file[i] > '9') return false;
    }
    return true;
}

// Creates path with content, failing when anything is there already. A short write
// leaves no file behind.
bool createNew(const std::string& path, const std::string& content, int& error) {
    // O_EXCL makes the existence test and the creation one step, so a file that appears in between
    // is not overwritten; the caller sees EEXIST and can try another name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < content.size()) {
        // write may take only part of the content or be interrupted by a signal, so the loop goes
        // on from what was written.
        const ssize_t wrote = ::write(fd, content.data() + done, content.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    const bool whole = done == content.size() && ::fsync(fd) == 0;
    // errno is read before close and unlink, either of which could change it.
    error = whole ? 0 : errno;
    ::close(fd);
    // Removing the path is right only because the exclusive open proved that this call created the
    // file.
    if (!whole) ::unlink(path.c_str());
    return whole;
}

// The name goes last because it may hold spaces. load and text both rely on this being the line
// format of the list.
std::string lineOf(const CourseEntry& entry) {
    return entry.file + " " + std::to_string(entry.authorMs) + " " + entry.name;
}

}  // namespace

PlayerCourses::PlayerCourses(std::string courseFolder, const platform::FolderLock* lock)
    : folder(std::move(courseFolder)), folderLock(lock) {}

void PlayerCourses::load() {
    listed.clear();
    kept.clear();
    foreign = false;
    refused.clear();
    std::string content;
    int error = 0;
    std::string why;
    if (!platform::readRegularFile(path(), maxFileBytes, content, error, why, platform::Links::Refuse)) {
        // No list yet is the normal first run: neither foreign nor refused is set, so add may
        // create one.
        if (error == ENOENT) return;
        if (error == EFBIG) {
            foreign = true;
            std::cout << "Your courses " << path() << " could not be read (" << why << "): none are listed." << std::endl;
        } else {
            // A link, a FIFO, a file this user may not read: the player's to mend, left as it is.
            refused = why;
            std::cout << "Your courses " << path() << " could not be read (" << why
                      << "): none are listed, and the file is not saved over in this run." << std::endl;
        }
        return;
    }
    std::string_view text = content;
    const std::size_t firstEnd = text.find('\n');
    std::string_view first = text.substr(0, firstEnd);
    // A header line ending in CR LF is accepted too.
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (first != header) {
        foreign = true;
        std::cout << "Your courses " << path() << " were not read: its first line is not \"" << header
                  << "\"; none are listed." << std::endl;
        return;
    }
    // A broken line is said and kept as it is, as the records keep theirs: the next save
    // writes it back, so one bad line never drops the courses listed after it.
    std::vector<std::string> problems;
    CourseCatalogue::Source source{fileName, 2, &kept};
    // A header without a line end has nothing after it. Without this test npos + 1 would wrap to 0
    // and the header would be parsed as a course.
    CourseCatalogue read = CourseCatalogue::parse(
        firstEnd == std::string_view::npos ? std::string_view{} : text.substr(firstEnd + 1), problems, source);
    for (const std::string& problem : problems) std::cout << "Your courses: " << problem << std::endl;
    for (CourseEntry& entry : read.courses) {
        if (!savedCourseFile(entry.file)) {
            std::cout << "Your course " << entry.file << " skipped: not a course the game saved (p1.track, p2.track, ...)"
                      << std::endl;
            kept.push_back(lineOf(entry));
            continue;
        }
        int fileError = 0;
        std::string fileWhy;
        // Opened only to learn whether a regular file is there, not a link, and closed again
        // unread.
        const int fd =
            platform::openRegularFile(CourseCatalogue::pathIn(folder, entry), fileError, fileWhy, platform::Links::Refuse);
        if (fd < 0) {
            std::cout << "Your course " << entry.file << " skipped: " << fileWhy << std::endl;
            // The line is kept so that a track file missing for now doesn't cost its entry: once
            // the file is back, the next load lists it again.
            kept.push_back(lineOf(entry));
            continue;
        }
        ::close(fd);
        listed.push_back(std::move(entry));
    }
}

// Listed courses come first and kept lines after them, so a save may move a broken line down but
// doesn't drop it.
std::string PlayerCourses::text() const {
    std::string out = std::string(header) + "\n";
    for (const CourseEntry& entry : listed) out += lineOf(entry) + "\n";
    for (const std::string& line : kept) out += line + "\n";
    return out;
}

std::optional<CourseEntry> PlayerCourses::add(const std::string& trackText, std::uint32_t authorMs, std::string& why) {
    // These refusals come before anything is created, so they leave the folder untouched.
    if (folderLock && folderLock->takenByAnother()) {
        why = "another game is playing in this folder";
        return std::nullopt;
    }
    if (!refused.empty()) {
        why = path() + " could not be read (" + refused + ") and is not saved over";
        return std::nullopt;
    }
    if (authorMs == 0 || authorMs > CourseCatalogue::longestAuthorMs) {
        why = "the autopilot's time is out of range";
        return std::nullopt;
    }
    CourseEntry entry;
    entry.authorMs = authorMs;
    // Takes the first number free in the list, the kept lines and the folder. With p1 listed, p2
    // only in a kept line and an unlisted p3.track on disk, the new course is p4.
    for (int n = 1;; ++n) {
        entry.file = "p" + std::to_string(n) + ".track";
        entry.name = "My course " + std::to_string(n);
        bool known = false;
        for (const CourseEntry& held : listed) known = known || held.file == entry.file;
        // A kept line may name it too (its file missing for now): never listed twice.
        for (const std::string& line : kept) known = known || line.rfind(entry.file + " ", 0) == 0 || line == entry.file;
        if (known) continue;
        int error = 0;
        if (createNew(CourseCatalogue::pathIn(folder, entry), trackText, error)) break;
        if (error == EEXIST) continue;
        why = "cannot write " + CourseCatalogue::pathIn(folder, entry) + ": " + std::strerror(error);
        return std::nullopt;
    }
    if (foreign) {
        int error = 0;
        const std::string aside = platform::keepAside(path(), error);
        // ENOENT means the foreign file has gone since load, so there is nothing to keep and the
        // save goes on. Other failures give up, as the list write below would replace that file.
        if (aside.empty() && error != ENOENT) {
            ::unlink(CourseCatalogue::pathIn(folder, entry).c_str());
            why = path() + " is not ours and could not be kept aside (" + std::strerror(error) + ")";
            return std::nullopt;
        }
        if (!aside.empty()) {
            std::cout << "Your courses " << path() << " that could not be read are kept as " << aside << "." << std::endl;
        }
        // From here on the path is free for our own list; left set, the flag would make the next
        // add move that list aside.
        foreign = false;
    }
    // Added before the write because text() builds the file from listed. If the write fails the
    // entry is taken out again, so memory and disk still agree.
    listed.push_back(entry);
    if (!writeFileAtomically(path(), text(), why)) {
        why = "cannot write " + path() + ": " + why;
        listed.pop_back();
        ::unlink(CourseCatalogue::pathIn(folder, entry).c_str());
        return std::nullopt;
    }
    return entry;
}

}  // namespace pelk
