#include "replay/BestReplay.h"

#include "platform/FolderLock.h"
#include "platform/RegularFile.h"
#include "replay/ReplayFile.h"
#include "track/FileWriteJob.h"

#include <cstdio>
#include <iostream>
#include <utility>

namespace pelk::replay {

BestReplay::BestReplay(std::string filePath, const platform::FolderLock* lock, FileWriteJob* writes)
    : path(std::move(filePath)), folderLock(lock), fileWrites(writes) {
    // Leftovers of saves killed midway, from before this run (the holder's own are not).
    if (mayWrite()) platform::removeStaleTemporariesOf(path);
}

bool BestReplay::mayWrite() const { return !folderLock || !folderLock->takenByAnother(); }

void BestReplay::keep(const ReplayRun& run) {
    if (!mayWrite()) return;
    std::string why = run.problem();
    if (why.empty() && fileWrites) {
        // As the ghost: the disk's flushes would cost the frame.
        fileWrites->write(path, encodeReplay(run), "Replay " + path + " could not be saved: ");
        return;
    }
    if (why.empty() && writeReplayFile(path, run, why)) return;
    std::cout << "Replay " << path << " could not be saved: " << why << "\n" << std::flush;
}

void BestReplay::forget() {
    // A best still being written would come back after the removal.
    if (fileWrites) fileWrites->finish();
    if (mayWrite()) std::remove(path.c_str());
}

bool BestReplay::load(std::uint64_t courseDigest, ReplayRun& run) const {
    if (fileWrites) fileWrites->finish();
    std::string why;
    if (readReplayFile(path, courseDigest, run, why)) return true;
    if (!why.empty()) std::cout << "Replay " << path << " not used: " << why << "\n" << std::flush;
    return false;
}

}  // namespace pelk::replay
