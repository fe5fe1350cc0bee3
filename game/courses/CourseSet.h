#pragma once
// The courses the player chooses from and their records: the catalogue of the course
// folder, the player's own courses after it and the course of the day last, which one
// is chosen, the player's records file there, and the texts the start, win and lose
// screens and the course list show about them. No drawing.
#include "game/courses/CourseRecords.h"
#include "game/courses/Medals.h"
#include "game/courses/PlayerCourses.h"
#include "track/CourseCatalogue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

namespace platform {
class FolderLock;
}  // namespace platform

class CourseSet {
public:
    static constexpr const char* recordsName = "records";

    // Reads folder's catalogue and the player's records there; chooses 1.track. lock: the
    // player's folder lock (not owned): while another game holds it nothing is written.
    CourseSet(std::string folder, const platform::FolderLock* lock = nullptr);

    std::size_t size() const { return catalogue.courses.size() + player.courses().size() + (day ? 1 : 0); }
    std::size_t chosenIndex() const { return chosen; }
    const CourseEntry& chosenCourse() const { return entryAt(chosen); }
    const CourseEntry& entryAt(std::size_t index) const;
    // What the course's record is kept under: its file, or the date for the course of the day.
    const std::string& recordKeyAt(std::size_t index) const;
    // Whether the course can be raced: all but a course of the day still being made.
    bool readyAt(std::size_t index) const { return !day || index != dayIndex() || day->ready; }
    bool chosenReady() const { return readyAt(chosen); }
    // Moves the choice by steps, round the set.
    void step(int steps);
    void choose(std::size_t index);
    std::string trackPath() const { return CourseCatalogue::pathIn(folder, chosenCourse()); }
    std::string ghostPath() const { return CourseCatalogue::ghostPathIn(folder, chosenCourse()); }
    Medals medals() const { return Medals(chosenCourse().authorMs); }
    std::optional<CourseRecord> record() const { return records.find(recordKeyAt(chosen)); }

    // The chosen course was finished (every ring taken) in raceMs, won or not: its record
    // and medal, if better. Nothing for a course not ready yet.
    bool recordFinish(double raceMs);

    // The course of the day as the last entry, not ready yet: file (in the folder), name,
    // and the key its records are kept under (one a day).
    void offerDay(std::string file, std::string name, std::string recordKey);
    // Its file is written: raced from now on, with medals from authorMs.
    void dayReady(std::uint32_t authorMs);
    // It could not be made or stored: the start screen and the list say so (dayNotMade,
    // or dayNotSaved and why) instead of dayBeingMade for the rest of the session.
    void dayFailed(std::string line);
    bool hasDay() const { return day.has_value(); }
    std::size_t dayIndex() const { return size() - 1; }
    // The player's own courses: trackText as a new one after the last (see PlayerCourses::add).
    // Its index in the set, or nothing with why.
    std::optional<std::size_t> addPlayerCourse(const std::string& trackText, std::uint32_t authorMs, std::string& why);
    const PlayerCourses& playerCourses() const { return player; }

    // The start screen: the course's name, "2 / 10", the player's best time and medal, and
    // the four medal times on two lines. Without a record yet, a best time its track file
    // keeps (trackBest, from before records were kept) is shown without a medal.
    std::vector<std::string> startLines(double trackBest = 0.0) const;
    // The win and lose screens: the medal a finished run of raceMs earns (finished), or the
    // next one to aim for, with its time.
    std::string medalLine(bool finished, double raceMs) const;
    // Every course, one line each: its number, name, best time and medal, then its four
    // medal times on a line of their own.
    std::vector<std::string> listLines() const;
    // "A 00:23:60  G 00:25:96" and "S 00:29:50  B 00:35:40".
    static std::vector<std::string> medalTimeLines(const Medals& medals);

    const CourseCatalogue& courses() const { return catalogue; }
    const CourseRecords& playerRecords() const { return records; }

    // What the start screen and the list say of a course of the day still being made.
    static constexpr const char* dayBeingMade = "Course of the day: being made...";
    static constexpr const char* dayNotMade = "Course of the day: could not be made";
    static constexpr const char* dayNotSaved = "Course of the day: could not be saved - ";

private:
    struct DayEntry {
        CourseEntry course;
        std::string recordKey;
        bool ready = false;
        std::string failure;  // what the screens say instead of dayBeingMade
    };
    std::string dayLine() const;

    std::string folder;
    CourseCatalogue catalogue;
    CourseRecords records;
    PlayerCourses player;
    std::optional<DayEntry> day;
    std::size_t chosen = 0;
};

}  // namespace pelk
