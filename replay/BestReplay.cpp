#include "replay/BestReplay.h"

#include "platform/FolderLock.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "replay/ReplayFile.h"
#include "track/FileWriteJob.h"

#include <cstdio>
#include <utility>

namespace pelk::replay {

BestReplay::BestReplay(std::string filePath, const platform::FolderLock* lock, FileWriteJob* writes,
                       platform::Log& sink)
    : path(std::move(filePath)), folderLock(lock), fileWrites(writes), log(sink) {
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
    log.say("Replay " + path + " could not be saved: " + why);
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
    if (!why.empty()) log.say("Replay " + path + " not used: " + why);
    return false;
}

}  // namespace pelk::replay
