#pragma once
// The courses the player chooses from and their records: the catalogue of the course
// folder, which one is chosen, the player's records file there, and the texts the start,
// win and lose screens and the course list show about them. No drawing.
#include "game/CourseRecords.h"
#include "game/Medals.h"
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

    std::size_t size() const { return catalogue.courses.size(); }
    std::size_t chosenIndex() const { return chosen; }
    const CourseEntry& chosenCourse() const { return catalogue.courses[chosen]; }
    // Moves the choice by steps, round the set.
    void step(int steps);
    void choose(std::size_t index);
    std::string trackPath() const { return CourseCatalogue::pathIn(folder, chosenCourse()); }
    std::string ghostPath() const { return CourseCatalogue::ghostPathIn(folder, chosenCourse()); }
    Medals medals() const { return Medals(chosenCourse().authorMs); }
    std::optional<CourseRecord> record() const { return records.find(chosenCourse().file); }

    // The chosen course was won and its best time is now bestTime: its record, if better.
    bool recordWin(double bestTime);

    // The start screen: the course's name, "2 / 10", the player's best time and medal.
    std::vector<std::string> startLines() const;
    // The win and lose screens: the medal the best time bestTime earns just now (won), or
    // the next one to aim for, with its time.
    std::string medalLine(bool won, double bestTime) const;
    // Every course, one line each: its number, name, best time and medal.
    std::vector<std::string> listLines() const;

    const CourseCatalogue& courses() const { return catalogue; }
    const CourseRecords& playerRecords() const { return records; }

private:
    std::string folder;
    CourseCatalogue catalogue;
    CourseRecords records;
    std::size_t chosen = 0;
};

}  // namespace pelk
