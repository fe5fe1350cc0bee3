#pragma once
// The courses the player saved (Left Ctrl + N in the editor), kept apart from the shipped
// catalogue so an update never ships over them: "player.list" in the player's folder,
// beside their track files "p1.track", "p2.track", ... The file:
//   zorvel-player-courses 1
//   <file> <author time, ms> <name words...>
// A file that is not ours is said in one line and counts as empty; the next save first
// keeps it aside as "<file>.unreadable" (or "-2", ... beside an earlier one), never
// written over. A broken line is said (naming this file and its line) and kept as it is;
// a file that cannot be read at all (a link, a FIFO, no permission) is never saved over.
#include "track/CourseCatalogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelk {

namespace platform {
class FolderLock;
}  // namespace platform

class PlayerCourses {
public:
    static constexpr const char* fileName = "player.list";
    static constexpr const char* header = "zorvel-player-courses 1";
    static constexpr std::size_t maxFileBytes = 1u << 20;

    // lock: the player's folder lock (not owned); while another game holds it nothing is written.
    explicit PlayerCourses(std::string folder, const platform::FolderLock* lock = nullptr);

    // Reads the catalogue; a listed course whose file is not there is said and skipped.
    void load();
    const std::vector<CourseEntry>& courses() const { return listed; }

    // Writes trackText as a new course of the set: the first "p<N>.track" not there nor
    // listed, named "My course N", with authorMs as its author time. Never writes over a
    // file. Nothing, with why, when it cannot.
    std::optional<CourseEntry> add(const std::string& trackText, std::uint32_t authorMs, std::string& why);

    std::string path() const { return folder + "/" + fileName; }
    std::string text() const;

private:
    std::string folder;
    const platform::FolderLock* folderLock;
    std::vector<CourseEntry> listed;
    std::vector<std::string> kept;  // lines not listed (broken, or their file missing): written back as they are
    bool foreign = false;  // the file there could not be read as ours: kept aside before a save
    std::string refused;   // why the file there could not be read at all: never saved over
};

}  // namespace pelk
