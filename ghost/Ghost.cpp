/*
 * Carries a race from start to finish: startRace opens the recording, recordFrame and
 * ringCollected feed it, and finishRace closes it and may turn it into the best run that later
 * races replay. The racing flag makes calls outside a race do nothing. The course digest decides
 * whether a stored run or the author's run belongs to the track being driven.
 */
#include "ghost/Ghost.h"

#include "ghost/GhostFile.h"
#include "platform/FolderLock.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "track/FileWriteJob.h"

#include <cstdio>
#include <utility>

namespace pelk::ghost {

void Ghost::forget() {
    haveBest = false;
    best = GhostRun{};
    split.clear();
    // A best still being written would come back after the removal.
    if (fileWrites) fileWrites->finish();
    if (mayWrite()) std::remove(path.c_str());
}

bool Ghost::mayWrite() const { return !folderLock || !folderLock->takenByAnother(); }

Ghost::Ghost(platform::Log& sink, std::string filePath, const platform::FolderLock* lock, FileWriteJob* writes)
    : log(sink), path(std::move(filePath)), folderLock(lock), fileWrites(writes) {
    // Leftovers of saves killed midway, from before this run (the holder's own are not).
    if (mayWrite()) platform::removeStaleTemporariesOf(path);
}

void Ghost::load(std::uint64_t courseDigest) {
    course = courseDigest;
    // A write still under way has to end first, or the read could miss the newest best run.
    if (fileWrites) fileWrites->finish();
    haveBest = readGhostFile(path, courseDigest, best, log);
    if (!haveBest) best = GhostRun();
}

void Ghost::startRace(std::uint64_t courseDigest, std::size_t ringCount) {
    course = courseDigest;
    // Only the copy in memory is dropped; the file stays until a new best replaces it or forget
    // removes it.
    if (haveBest && best.courseDigest != courseDigest) {
        haveBest = false;
        best = GhostRun();
    }
    recording.start(courseDigest, ringCount);
    split.clear();
    racing = true;
}

void Ghost::recordFrame(std::uint32_t raceTime, const glm::mat4& marbleModel) {
    if (racing) recording.record(raceTime, marbleModel);
}

void Ghost::ringCollected(int ringIndex, std::uint32_t raceTime) {
    if (!racing) return;
    recording.ringCollected(ringIndex, raceTime);
    std::uint32_t ghostTime = 0;
    // No split appears at a ring the best run never took, and one already on show stays until its
    // time is up.
    if (haveBest && best.ringTime(ringIndex, ghostTime)) split.show(raceTime, ghostTime);
}

bool Ghost::finishRace(std::uint32_t raceTime, const glm::mat4& marbleModel, bool newBest) {
    if (!racing) return true;
    racing = false;
    recording.finish(raceTime, marbleModel);
    if (!newBest) return true;
    const GhostRun& run = recording.run();
    // Replay the new best from now on even if it could not be stored.
    std::string why = run.problem();
    // Starts as true while another game holds the folder, which skips both branches below and the
    // log line.
    bool written = !mayWrite();
    if (!written && fileWrites && why.empty()) {
        // The disk's flushes cost the frame tens of milliseconds: the job writes it.
        fileWrites->write(path, encodeGhost(run), "Ghost " + path + " could not be saved: ");
        written = true;
    } else if (!written) {
        written = writeGhostFile(path, run, why);
    }
    // Checked afresh because why may by now hold a write error, which must not keep a valid run
    // from being replayed.
    if (run.problem().empty()) {
        best = run;
        haveBest = true;
    }
    if (!written) log.say("Ghost " + path + " could not be saved: " + why);
    return written;
}

void Ghost::setAuthorRun(GhostRun run) {
    // The check comes before the move, which would leave run without its samples.
    haveAuthor = run.problem().empty();
    author = haveAuthor ? std::move(run) : GhostRun();
}

bool Ghost::authorModelMatrix(std::uint32_t raceTime, glm::mat4& model) const {
    return hasAuthorRun() && author.modelMatrix(raceTime, model);
}

bool Ghost::modelMatrix(std::uint32_t raceTime, glm::mat4& model) const {
    return haveBest && best.modelMatrix(raceTime, model);
}

}  // namespace pelk::ghost
