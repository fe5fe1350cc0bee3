#pragma once
// The best run's replay as the game keeps it: "N.replay" beside the course's "N.ghost",
// written when a new best's ghost is, dropped with it, and read to be watched.
#include "replay/ReplayRun.h"

#include <cstdint>
#include <string>

namespace pelk {
class FileWriteJob;
}  // namespace pelk

namespace pelk::platform {
class FolderLock;
class Log;
}  // namespace pelk::platform

namespace pelk::replay {

class BestReplay {
public:
    // path: the replay file; lock (not owned): while another game holds the player's
    // folder nothing is written or removed; nullptr: no lock is kept. writes (not owned):
    // where the file is written, off the caller's thread; nullptr: written here. log (not
    // owned): where a run not kept or a file not used is said.
    BestReplay(std::string path, const platform::FolderLock* lock, FileWriteJob* writes, platform::Log& log);

    // A new best: its run is written (a run unfit to keep is said in one line, not written).
    void keep(const ReplayRun& run);
    // The best time was reset: the file goes.
    void forget();
    // The run kept for the course with this digest; false when there is none (a file
    // that gives none is said in one line).
    bool load(std::uint64_t courseDigest, ReplayRun& run) const;

    const std::string& filePath() const { return path; }

private:
    bool mayWrite() const;

    std::string path;
    const platform::FolderLock* folderLock;
    FileWriteJob* fileWrites;
    platform::Log& log;
};

}  // namespace pelk::replay
