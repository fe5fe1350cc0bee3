#pragma once
// What the controller may do with its track file beyond reading and writing it: a file
// that is there but could not be read in this run is never saved over silently, and a
// save that fails says so once and is tried again only now and then.
#include "platform/Log.h"

#include <cstdint>
#include <string>

namespace pelk {
namespace platform {
class FolderLock;
}  // namespace platform

class TrackSaveGuard {
public:
    // A failed save is tried again at most this often (milliseconds).
    static constexpr std::uint32_t retryMilliseconds = 5000;

    // log (not owned): where a refusal or a failed save is said.
    explicit TrackSaveGuard(platform::Log& sink) : log(&sink) {}

    // The player's folder lock; not owned. While another game holds the folder, this one
    // never writes there (the game said so at start). nullptr: no lock is kept.
    void setLock(const platform::FolderLock* folderLock) { lock = folderLock; }
    // False while another game holds the folder: no save and no tidying up there.
    bool mayWrite() const;

    // After loading path: read tells whether it gave a course, problem why not.
    void loaded(const std::string& path, bool read, bool missing, const std::string& problem);
    // Whether a save may go ahead at now (ticks). An explicit save (the player's
    // Left Ctrl + S) may replace an unreadable file: that file is first kept beside it
    // under a new name, and one line says where each went.
    bool maySave(const std::string& path, bool explicitSave, std::uint32_t now);
    // After a save that was allowed: ok, or why it failed (said once per reason).
    void saved(const std::string& path, bool ok, const std::string& why, std::uint32_t now);

private:
    platform::Log* log;
    const platform::FolderLock* lock = nullptr;
    bool unreadable = false;      // the file is there and was not read in this run
    bool refusalSaid = false;
    std::string keptAs;           // where an explicit save moved the unreadable file
    bool failing = false;
    std::uint32_t lastFailure = 0;
    std::string failureSaid;      // the reason last printed
};

}  // namespace pelk
