/*
 * Ties the catalogue's courses to the player's records and words both for the screens. The chosen
 * index is the shared state: paths, medal times, the record lookup and a recorded win all go
 * through it. Records are looked up by the course's file, so a course keeps its record wherever it
 * stands in the list.
 */
#include "game/CourseSet.h"

#include "game/RaceRules.h"

#include <algorithm>
#include <utility>

namespace pelk {

namespace {

std::string bestText(const std::optional<CourseRecord>& record) {
    if (!record) return "No record yet";
    return "Best " + RaceRules::formatTime(record->bestMs) + "  " + Medals::title(record->medal);
}

std::string aimText(const Medals& medals, Medal held) {
    const Medal next = Medals::next(held);
    if (next == Medal::None) return "Author medal: the best there is";
    return "Next: " + Medals::title(next) + " " + RaceRules::formatTime(medals.time(next));
}

}  // namespace

// The catalogue and records read the member folder, as the parameter has been moved from; folder
// must therefore stay declared before them.
CourseSet::CourseSet(std::string courseFolder, const platform::FolderLock* lock)
    : folder(std::move(courseFolder)),
      catalogue(CourseCatalogue::load(folder)),
      records(folder + "/" + recordsName, lock) {
    records.load();
    const int first = catalogue.indexOf(CourseCatalogue::firstFile);
    // A negative index means the first file is not in the catalogue; the choice then falls to
    // index 0.
    chosen = first < 0 ? 0 : static_cast<std::size_t>(first);
}

void CourseSet::step(int steps) {
    const long long count = static_cast<long long>(size());
    // Signed arithmetic, as % keeps the sign: with 10 courses, one step back from 0 gives -1, and
    // adding 10 makes it 9.
    const long long at = (static_cast<long long>(chosen) + steps) % count;
    chosen = static_cast<std::size_t>(at < 0 ? at + count : at);
}

void CourseSet::choose(std::size_t index) {
    // An index beyond the set leaves the choice as it was.
    if (index < size()) chosen = index;
}

bool CourseSet::recordWin(double bestTime) {
    return records.offer(chosenCourse().file, bestTime, medals().earned(bestTime));
}

std::vector<std::string> CourseSet::startLines() const {
    return {chosenCourse().name, std::to_string(chosen + 1) + " / " + std::to_string(size()), bestText(record())};
}

std::string CourseSet::medalLine(bool won, double bestTime) const {
    const Medals medals = this->medals();
    const std::optional<CourseRecord> held = record();
    const Medal best = held ? held->medal : Medal::None;
    if (won) {
        const Medal earned = medals.earned(bestTime);
        if (earned != Medal::None) {
            // The higher of the medal just earned and the one on record counts, so a slower win
            // never aims the player at a medal already held.
            const Medal next = Medals::next(std::max(earned, best));
            std::string line = Medals::title(earned) + " medal!";
            if (next != Medal::None) line += "  " + aimText(medals, std::max(earned, best));
            return line;
        }
    }
    // Also reached by a win too slow for any medal.
    return aimText(medals, best);
}

std::vector<std::string> CourseSet::listLines() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const CourseEntry& course = catalogue.courses[i];
        const std::optional<CourseRecord> held = records.find(course.file);
        std::string line = (i == chosen ? "> " : "  ") + std::to_string(i + 1) + " " + course.name;
        line += held ? "  " + RaceRules::formatTime(held->bestMs) + " " + Medals::title(held->medal) : "  --";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace pelk
