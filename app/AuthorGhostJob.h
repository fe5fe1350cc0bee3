#pragma once
#include "ghost/GhostRun.h"
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace pelk {

// The author's ghost: the autopilot's race of the chosen course, recorded on a worker
// (a race takes seconds) in a world of its own, so the player sees the line to beat.
class AuthorGhostJob {
public:
    AuthorGhostJob() = default;
    // Abandons a race still running and waits for the worker (it stops at its next frame).
    ~AuthorGhostJob();
    AuthorGhostJob(const AuthorGhostJob&) = delete;
    AuthorGhostJob& operator=(const AuthorGhostJob&) = delete;

    // The autopilot's race of course as a ghost run carrying courseDigest; nothing when it
    // did not win (or stop was set) or a piece's collision mesh is missing. Frames 60 a second, as the game's recorder samples them.
    static std::optional<ghost::GhostRun> record(const Course& course, std::uint64_t courseDigest,
                                                 const std::atomic<bool>* stopFlag = nullptr);

    // Records course anew; a race of another course still running is abandoned and its
    // run never taken. The same digest as the last request starts nothing: its run, once
    // recorded, is handed out again (the ghost that held it may have been replaced).
    void start(const Course& course, std::uint64_t courseDigest);
    // The finished run, once; nothing while it runs or when the autopilot did not win.
    std::optional<ghost::GhostRun> take();
    // The digest of the last request (0 before any).
    std::uint64_t requested() const { return requestedDigest; }

private:
    void stopAndJoin();

    std::thread worker;
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::uint64_t requestedDigest = 0;
    std::optional<ghost::GhostRun> finished;
    std::optional<ghost::GhostRun> recorded;  // the run of requestedDigest, once there
};

}  // namespace pelk
