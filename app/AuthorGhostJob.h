#pragma once
#include "ghost/GhostRun.h"
#include "platform/BackgroundJob.h"
#include "platform/Log.h"
#include "track/Course.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace pelk {

// The author's ghost: the autopilot's race of the chosen course, recorded on a worker
// (a race takes seconds) in a world of its own, so the player sees the line to beat.
class AuthorGhostJob {
public:
    // What the worker runs: record, or a stand-in of the same shape.
    using Recorder = std::function<std::optional<ghost::GhostRun>(const Course& course, std::uint64_t courseDigest,
                                                                  const std::atomic<bool>* stopFlag)>;

    // log (not owned): where the worker's race says what its pieces say.
    explicit AuthorGhostJob(platform::Log& log);
    explicit AuthorGhostJob(Recorder recorder);

    // The autopilot's race of course as a ghost run carrying courseDigest; nothing when it
    // did not win (or stop was set) or a piece's collision mesh is missing. Frames 60 a second, as the game's recorder samples them.
    static std::optional<ghost::GhostRun> record(const Course& course, std::uint64_t courseDigest, platform::Log& log,
                                                 const std::atomic<bool>* stopFlag = nullptr);

    // Records course anew; a race of another course still running is abandoned and its
    // run never taken. The same digest as the last request starts nothing: its run, once
    // recorded, is handed out again (the ghost that held it may have been replaced).
    // The job's end abandons a race still running (at its next frame) and waits for the worker.
    void start(const Course& course, std::uint64_t courseDigest);
    // The finished run, once; nothing while it runs or when the autopilot did not win.
    std::optional<ghost::GhostRun> take();
    // Blocks until the race started last has ended; its run stays for take().
    void wait();
    // The digest of the last request (0 before any).
    std::uint64_t requested() const { return requestedDigest; }

private:
    // The worker's run, once it has ended, into finished and recorded.
    void collect();

    Recorder recorder;
    std::uint64_t requestedDigest = 0;
    std::optional<ghost::GhostRun> finished;
    std::optional<ghost::GhostRun> recorded;  // the run of requestedDigest, once there
    platform::BackgroundJob<std::optional<ghost::GhostRun>> job;  // last: its end stops the worker first
};

}  // namespace pelk
