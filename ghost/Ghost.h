#pragma once
// The time-trial ghost as the game uses it: records the race being driven,
// replays the best run of this course and gives the split at each ring.
// Race times are ms since the race began, as the race clock counts them (sub-steps simulated).
#include "ghost/GhostRecorder.h"
#include "ghost/GhostRun.h"
#include "ghost/GhostSplit.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelk {
class FileWriteJob;
}  // namespace pelk

namespace pelk::platform {
class FolderLock;
class Log;
}  // namespace pelk::platform

namespace pelk::ghost {

class Ghost {
public:
    // lock: the player's folder lock, not owned; while another game holds the folder the
    // file is read but never written or removed. nullptr: no lock is kept.
    // writes (not owned): where a new best's file is written, off the caller's thread;
    // nullptr: finishRace writes it itself. log (not owned): where a refused file or a failed
    // write is said.
    explicit Ghost(platform::Log& log, std::string filePath = "PELK_Zorvel/Tracks/1.ghost",
                   const platform::FolderLock* lock = nullptr, FileWriteJob* writes = nullptr);

    // After the course is loaded: the file's run becomes the ghost if it was
    // recorded on this course (a refused file prints one line).
    void load(std::uint64_t courseDigest);
    // At the start of each race, with the course as it is now: a ghost of
    // another course (the editor changed it) is dropped.
    void startRace(std::uint64_t courseDigest, std::size_t ringCount);
    // Every frame while racing, after the marble's model matrix is updated.
    void recordFrame(std::uint32_t raceTime, const glm::mat4& marbleModel);
    // For each ring newly taken this frame: records it and shows the split.
    void ringCollected(int ringIndex, std::uint32_t raceTime);
    // On the update the race ends. A new best is written to the file and becomes
    // the ghost; false only when that write failed (one line printed; while another game
    // holds the folder it is not written and that is no failure). With a write job the
    // file is handed to it and a failed write is said by the job. Only the
    // first call after startRace counts, so the file is written once per best;
    // recording stops until the next race.
    bool finishRace(std::uint32_t raceTime, const glm::mat4& marbleModel, bool newBest);

    bool hasGhost() const { return haveBest; }
    // The best time was reset: the best run goes, and its file with it (unless another
    // game holds the folder).
    void forget();
    // The ghost marble's model matrix at raceTime; false when there is no ghost.
    bool modelMatrix(std::uint32_t raceTime, glm::mat4& model) const;
    // The split text while shown (about 2 s after a pickup), else empty.
    std::string splitText(std::uint32_t raceTime) const { return split.text(raceTime); }

    // The author's ghost: the autopilot's run of the course, recorded elsewhere. Shown
    // only while the course raced is the one it was recorded on.
    void setAuthorRun(GhostRun run);
    bool authorModelMatrix(std::uint32_t raceTime, glm::mat4& model) const;
    bool hasAuthorRun() const { return haveAuthor && author.courseDigest == course; }

    const GhostRun& bestRun() const { return best; }
    const GhostRecorder& recorder() const { return recording; }

private:
    bool mayWrite() const;

    platform::Log& log;
    std::string path;
    const platform::FolderLock* folderLock;
    FileWriteJob* fileWrites;
    GhostRecorder recording;
    GhostRun best;
    bool haveBest = false;
    bool racing = false;
    GhostSplit split;
    std::uint64_t course = 0;  // the digest last loaded or raced
    GhostRun author;
    bool haveAuthor = false;
};

}  // namespace pelk::ghost
