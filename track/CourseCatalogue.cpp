/*
 * Turns the text of a course list into an ordered set of courses and builds the file paths that
 * belong to each. Loading reads the list, passes its text to the parser, drops entries whose track
 * file cannot be opened, then makes sure the first course is present. A bad line or file does not
 * stop the work: it becomes one line of text, and loading logs these together at the end. The
 * parser itself touches no files.
 */
#include "track/CourseCatalogue.h"

#include "platform/RegularFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace pelk {

namespace {

constexpr const char* listName = "courses.list";
constexpr std::size_t maxListBytes = 1u << 20;
constexpr std::string_view trackSuffix = ".track";

// The name needs at least one character before the suffix, so ".track" alone fails; ghostPathIn
// relies on the suffix being there. Refusing a leading dot and both slashes keeps the joined path
// inside the folder.
bool plainTrackName(const std::string& file) {
    if (file.size() <= trackSuffix.size() || file.front() == '.') return false;
    if (file.compare(file.size() - trackSuffix.size(), trackSuffix.size(), trackSuffix) != 0) return false;
    return file.find('/') == std::string::npos && file.find('\\') == std::string::npos;
}

// Digits only: no sign, no fraction, no exponent.
bool wholeMilliseconds(const std::string& word, std::uint32_t& out) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum cannot wrap before the
    // range check. Leading zeros count: "000023600" passes as 23600.
    if (word.empty() || word.size() > 9) return false;
    std::uint32_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (value == 0 || value > CourseCatalogue::longestAuthorMs) return false;
    out = value;
    return true;
}

std::string firstWords(std::string_view line) {
    constexpr std::size_t shown = 60;
    std::string text(line.substr(0, shown));
    if (line.size() > shown) text += "...";
    return text;
}

}  // namespace

CourseCatalogue CourseCatalogue::parse(std::string_view text, std::vector<std::string>& problems) {
    return parse(text, problems, Source{});
}

CourseCatalogue CourseCatalogue::parse(std::string_view text, std::vector<std::string>& problems,
                                       const Source& source) {
    CourseCatalogue catalogue;
    // Starts one low because the count rises before a line is examined. Blank and comment lines
    // count too, so reported numbers match the file.
    int lineNumber = source.firstLine - 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // Without this, a blank line ending in CR LF would look like a broken entry.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;

        std::istringstream words{std::string(line)};
        CourseEntry entry;
        std::string time;
        words >> entry.file >> time;
        // Runs of blanks shrink to one space: "2.track 5000 Long   Way" is named "Long Way".
        for (std::string word; words >> word;) entry.name += (entry.name.empty() ? "" : " ") + word;
        std::string why;
        if (!plainTrackName(entry.file)) {
            why = "\"" + entry.file + "\" is not a course file name";
        } else if (!wholeMilliseconds(time, entry.authorMs)) {
            why = "the author time \"" + time + "\" is not a whole number of milliseconds from 1 to " +
                  std::to_string(longestAuthorMs);
        } else if (entry.name.empty()) {
            why = "the course has no name";
        } else if (catalogue.indexOf(entry.file) >= 0) {
            // Only accepted entries are searched, so a broken line does not block a later good one
            // for the same file.
            why = entry.file + " is listed twice";
        }
        if (!why.empty()) {
            problems.push_back(source.name + " line " + std::to_string(lineNumber) + " (" + firstWords(line) +
                               ") skipped: " + why);
            if (source.broken) source.broken->emplace_back(line);
            continue;
        }
        catalogue.courses.push_back(std::move(entry));
    }
    return catalogue;
}

CourseCatalogue CourseCatalogue::load(const std::string& folder, platform::Log& log) {
    std::vector<std::string> problems;
    CourseCatalogue catalogue;
    std::string text;
    int error = 0;
    std::string why;
    const std::string listPath = folder + "/" + listName;
    // A missing list is normal and goes unreported; other failures are. Both leave the set empty
    // until the first course is added below.
    if (platform::readRegularFile(listPath, maxListBytes, text, error, why)) {
        catalogue = parse(text, problems);
    } else if (error != ENOENT) {
        problems.push_back(listPath + " not read (" + why + "): only " + firstFile + " is raced");
    }
    std::vector<CourseEntry> present;
    for (CourseEntry& entry : catalogue.courses) {
        // The first course stays whatever its file: the track loader says what is wrong with it.
        if (entry.file == firstFile) {
            present.push_back(std::move(entry));
            continue;
        }
        const std::string path = pathIn(folder, entry);
        int fileError = 0;
        std::string fileWhy;
        // Opened only to learn whether it can be, then closed at once.
        const int fd = platform::openRegularFile(path, fileError, fileWhy, platform::Links::Refuse);
        if (fd < 0) {
            problems.push_back(std::string(listName) + ": " + entry.file + " skipped: " + fileWhy);
            continue;
        }
        ::close(fd);
        present.push_back(std::move(entry));
    }
    catalogue.courses = std::move(present);
    if (catalogue.indexOf(firstFile) < 0) {
        // Only an absent first course goes to the front; one listed second stays second.
        catalogue.courses.insert(catalogue.courses.begin(), CourseEntry{firstFile, firstAuthorMs, firstName});
    }
    for (const std::string& problem : problems) log.say(problem);
    return catalogue;
}

std::string CourseCatalogue::pathIn(const std::string& folder, const CourseEntry& entry) {
    return folder + "/" + entry.file;
}

std::string CourseCatalogue::ghostPathIn(const std::string& folder, const CourseEntry& entry) {
    // "1.track" has 7 characters, less 6 for the suffix, giving "1.ghost".
    return folder + "/" + entry.file.substr(0, entry.file.size() - trackSuffix.size()) + ".ghost";
}

int CourseCatalogue::indexOf(const std::string& file) const {
    const auto at = std::find_if(courses.begin(), courses.end(), [&](const CourseEntry& e) { return e.file == file; });
    return at == courses.end() ? -1 : static_cast<int>(at - courses.begin());
}

}  // namespace pelk
