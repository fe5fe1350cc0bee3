#pragma once
// The set of courses the game ships: "courses.list" beside the track files, one course a
// line, "<file> <author time in ms> <name words...>"; a line starting with '#' is a
// comment, a blank line is skipped. The author time is the autopilot's own time on the
// course: the medals are measured from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk {

struct CourseEntry {
    std::string file;             // a plain file name in the course folder, "<stem>.track"
    std::uint32_t authorMs = 0;   // more than 0
    std::string name;             // the words after the time, one space apart
};

class CourseCatalogue {
public:
    // The hand-built first course, and what a folder without a catalogue races: alone.
    static constexpr const char* firstFile = "1.track";
    static constexpr const char* firstName = "First Descent";
    // The autopilot's time on the shipped 1.track (game/autopilot/AutopilotRace, 60 Hz).
    static constexpr std::uint32_t firstAuthorMs = 23600;
    // No course of ours takes an hour: a longer author time is a broken line.
    static constexpr std::uint32_t longestAuthorMs = 3600000;

    // The catalogue's courses in its order. Each broken line (a file name that is not a
    // plain "*.track", a time that is not a whole number of ms in 1..longestAuthorMs, no
    // name, a file listed twice) adds one line to problems and is skipped.
    static CourseCatalogue parse(std::string_view text, std::vector<std::string>& problems);
    // Where a text parsed came from, for its problems, and where its broken lines go.
    struct Source {
        std::string name = "courses.list";        // the file the problems name
        int firstLine = 1;                        // the number of the text's first line there
        std::vector<std::string>* broken = nullptr;  // each skipped line as it is, when given
    };
    static CourseCatalogue parse(std::string_view text, std::vector<std::string>& problems, const Source& source);
    // folder's courses.list; each problem printed in one line on standard output. A
    // listed course whose file is not there is said and skipped. 1.track is always in
    // the set: first, with its own name and time, when the list lacks it (or is missing).
    // A listed file that is a link is refused too: a save would not write through it.
    static CourseCatalogue load(const std::string& folder);

    // The course file's path in folder.
    static std::string pathIn(const std::string& folder, const CourseEntry& entry);
    // Where the course's best run is kept: "<stem>.ghost" beside its track file.
    static std::string ghostPathIn(const std::string& folder, const CourseEntry& entry);
    // The index of file in the set, or -1.
    int indexOf(const std::string& file) const;

    std::vector<CourseEntry> courses;
};

}  // namespace pelk
