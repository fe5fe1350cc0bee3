/*
 * Joins three sources into one numbered list, shipped courses first, the player's own next and the
 * optional course of the day last, and holds one choice in it. entryAt turns an index into a
 * course and recordKeyAt into its record's key, so the screens and the records agree on what a
 * number means. The choice is a plain index, so an insertion ahead of the course of the day has to
 * move it. Recording a finish and building the start screen or the list first check that the
 * course is ready.
 */
#include "game/courses/CourseSet.h"

#include "game/race/BestTimes.h"
#include "game/race/RaceRules.h"

#include <algorithm>
#include <utility>

namespace pelk {

namespace {

// The start screen's column holds about this many characters.
constexpr std::size_t startColumn = 23;

// Words of text in lines of at most width characters (a longer word alone on its line).
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // Without another space find gives npos, which min turns into the text's end; at then
        // lands one past the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Leading or doubled spaces give empty words, which are dropped, so a text may begin with
        // a space.
        if (word.empty()) continue;
        // The 1 is the joining space. At width 23, "could not be saved -" (20 characters) still
        // takes a two-letter word (23) but not a three-letter one (24).
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A kept record wins over the track file's own time. That time counts only strictly between 0 and
// noBestTime, so neither an unset 0 nor the "nothing raced" value is shown as a best.
std::string bestText(const std::optional<CourseRecord>& record, double trackBest) {
    if (!record) {
        if (trackBest > 0.0 && trackBest < noBestTime) return "Best " + RaceRules::formatTime(trackBest);
        return "No record yet";
    }
    return "Best " + RaceRules::formatTime(record->bestMs) + "  " + Medals::title(record->medal);
}

std::string aimText(const Medals& medals, Medal held) {
    const Medal next = Medals::next(held);
    if (next == Medal::None) return "Author medal: the best there is";
    return "Next: " + Medals::title(next) + " " + RaceRules::formatTime(medals.time(next));
}

// "G 00:25:96": the medal's initial and its time.
std::string medalTime(const Medals& medals, Medal medal) {
    return Medals::title(medal).substr(0, 1) + " " + RaceRules::formatTime(medals.time(medal));
}

}  // namespace

// The members are built in the order the header declares them, and folder must stay first: the
// catalogue, the records and the player's courses are all built from it after the argument has
// been moved away.
CourseSet::CourseSet(std::string courseFolder, platform::Log& log, const platform::FolderLock* lock)
    : folder(std::move(courseFolder)),
      catalogue(CourseCatalogue::load(folder, log)),
      records(folder + "/" + recordsName, log, lock),
      player(folder, log, lock) {
    records.load();
    player.load();
    const int first = catalogue.indexOf(CourseCatalogue::firstFile);
    // A catalogue without the first file gives a negative index, and the choice falls back to
    // entry 0.
    chosen = first < 0 ? 0 : static_cast<std::size_t>(first);
}

void CourseSet::step(int steps) {
    const long long count = static_cast<long long>(size());
    // The sum is signed because % keeps the sign of a negative left side: from entry 0 of 10, one
    // step back gives -1, and adding 10 lands on 9. The set must not be empty, as count is the
    // divisor.
    const long long at = (static_cast<long long>(chosen) + steps) % count;
    chosen = static_cast<std::size_t>(at < 0 ? at + count : at);
}

void CourseSet::choose(std::size_t index) {
    if (index < size()) chosen = index;
}

// index must be below size(): what lies past both lists is taken to be the course of the day,
// which then has to exist. With 10 shipped and 2 player's courses, 9 is shipped, 10 and 11 are the
// player's and 12 is the day's.
const CourseEntry& CourseSet::entryAt(std::size_t index) const {
    const std::size_t shipped = catalogue.courses.size();
    if (index < shipped) return catalogue.courses[index];
    if (index - shipped < player.courses().size()) return player.courses()[index - shipped];
    return day->course;
}

const std::string& CourseSet::recordKeyAt(std::size_t index) const {
    // dayIndex() is size() - 1, which is some other course when there is no course of the day, so
    // day is tested first.
    if (day && index == dayIndex()) return day->recordKey;
    return entryAt(index).file;
}

bool CourseSet::recordFinish(double raceMs) {
    // Until dayReady the course of the day has author time 0, and medals measured from that would
    // mean nothing.
    if (!chosenReady()) return false;
    return records.offer(recordKeyAt(chosen), raceMs, medals().earned(raceMs));
}

// Replaces an earlier offer whole, with its readiness and failure. The author time stays 0 until
// dayReady. A first offer makes the set one longer, at the end, so earlier indices and the choice
// still hold.
void CourseSet::offerDay(std::string file, std::string name, std::string recordKey) {
    day = DayEntry{CourseEntry{std::move(file), 0, std::move(name)}, std::move(recordKey), false, {}};
}

void CourseSet::dayReady(std::uint32_t authorMs) {
    if (!day) return;
    day->course.authorMs = authorMs;
    day->ready = true;
}

void CourseSet::dayFailed(std::string line) {
    // A failure arriving after the course is ready is ignored, so a course that can be raced keeps
    // its entry.
    if (day && !day->ready) day->failure = std::move(line);
}

std::string CourseSet::dayLine() const { return day && !day->failure.empty() ? day->failure : dayBeingMade; }

std::optional<std::size_t> CourseSet::addPlayerCourse(const std::string& trackText, std::uint32_t authorMs,
                                                      std::string& why) {
    if (!player.add(trackText, authorMs, why)) return std::nullopt;
    // The course of the day stays last: its choice moves along with it.
    const std::size_t added = catalogue.courses.size() + player.courses().size() - 1;
    // With 10 shipped and 2 player's courses the day's is 12. The new course takes 12, so a choice
    // of 12 becomes 13, while a choice of 11 or less stays.
    if (day && chosen >= added) ++chosen;
    return added;
}

std::vector<std::string> CourseSet::startLines(double trackBest) const {
    const std::string number = std::to_string(chosen + 1) + " / " + std::to_string(size());
    if (!chosenReady()) {
        if (day && !day->failure.empty()) {
            // Its own words, not "being made", over as many lines as the column needs.
            const std::string heading = "Course of the day:";
            std::vector<std::string> lines{heading, number};
            // The heading already has its own line, so it is cut from a failure that starts with
            // it; other failures are shown whole.
            const std::string rest =
                day->failure.rfind(heading, 0) == 0 ? day->failure.substr(heading.size()) : day->failure;
            for (std::string& line : wrapped(rest, startColumn)) lines.push_back(std::move(line));
            return lines;
        }
        return {dayBeingMade, number, "Enter races it once it is made"};
    }
    std::vector<std::string> lines{chosenCourse().name, number, bestText(record(), trackBest)};
    for (std::string& line : medalTimeLines(medals())) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> CourseSet::medalTimeLines(const Medals& medals) {
    return {medalTime(medals, Medal::Author) + "  " + medalTime(medals, Medal::Gold),
            medalTime(medals, Medal::Silver) + "  " + medalTime(medals, Medal::Bronze)};
}

std::string CourseSet::medalLine(bool finished, double raceMs) const {
    const Medals medals = this->medals();
    const std::optional<CourseRecord> held = record();
    const Medal best = held ? held->medal : Medal::None;
    if (finished) {
        const Medal earned = medals.earned(raceMs);
        if (earned != Medal::None) {
            // The better of the earned and the held medal sets the next aim: a silver run with
            // gold already held says "Silver medal!" and then points to author, not gold. This
            // works whether or not the run has been recorded yet.
            const Medal next = Medals::next(std::max(earned, best));
            std::string line = Medals::title(earned) + " medal!";
            if (next != Medal::None) line += "  " + aimText(medals, std::max(earned, best));
            return line;
        }
    }
    return aimText(medals, best);
}

std::vector<std::string> CourseSet::listLines() const {
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const CourseEntry& course = entryAt(i);
        std::string line = (i == chosen ? "> " : "  ") + std::to_string(i + 1) + " ";
        if (!readyAt(i)) {
            // A course not ready takes one line and has no medal times, so the result can't be
            // split into pairs by index.
            lines.push_back(line + dayLine());
            continue;
        }
        const std::optional<CourseRecord> held = records.find(recordKeyAt(i));
        line += course.name;
        line += held ? "  " + RaceRules::formatTime(held->bestMs) + " " + Medals::title(held->medal) : "  --";
        lines.push_back(std::move(line));
        const Medals medals(course.authorMs);
        lines.push_back("    " + medalTime(medals, Medal::Author) + " " + medalTime(medals, Medal::Gold) + " " +
                        medalTime(medals, Medal::Silver) + " " + medalTime(medals, Medal::Bronze));
    }
    return lines;
}

}  // namespace pelk
