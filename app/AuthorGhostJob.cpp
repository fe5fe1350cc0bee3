#include "app/AuthorGhostJob.h"

#include "game/autopilot/AutopilotRace.h"
#include "ghost/GhostRecorder.h"
#include "platform/RegularFile.h"
#include "track/PieceKinds.h"

#include <memory>
#include <utility>

namespace pelk {

AuthorGhostJob::AuthorGhostJob() : AuthorGhostJob(record) {}

AuthorGhostJob::AuthorGhostJob(Recorder recordWith) : recorder(std::move(recordWith)) {}

std::optional<ghost::GhostRun> AuthorGhostJob::record(const Course& course, std::uint64_t courseDigest,
                                                      const std::atomic<bool>* stopFlag) {
    // Without its collision meshes a piece holds no marble, and reading them would report
    // each missing file a second time: the game already did when it loaded the course.
    for (const CoursePiece& piece : course.pieces) {
        if (!platform::isReadableRegularFile(pieceBasePath(piece.kind) + ".stl")) return std::nullopt;
    }
    AutopilotRace race(course);
    // 2 MiB reserved up front: on the heap, not the worker's stack.
    auto recorder = std::make_unique<ghost::GhostRecorder>();
    recorder->start(courseDigest, course.rings.size());
    std::size_t ringsSeen = 0;
    // As the game records: the pose after each frame's step at the referee's race time.
    const AutopilotResult result = race.run(60 * 180, [&](const AutopilotRace& r) {
        const auto raceTime = static_cast<std::uint32_t>(r.referee.raceMilliseconds());
        for (; ringsSeen < r.referee.collectedRings.size(); ++ringsSeen) {
            recorder->ringCollected(r.referee.collectedRings[ringsSeen], raceTime);
        }
        if (r.referee.state == GameState::Playing) recorder->record(raceTime, r.marble.modelMatrix);
    }, stopFlag);
    if (result.state != GameState::Won || (stopFlag && stopFlag->load())) return std::nullopt;
    recorder->finish(result.raceMilliseconds, race.marble.modelMatrix);
    ghost::GhostRun run = recorder->run();
    if (!run.problem().empty()) return std::nullopt;
    return run;
}

void AuthorGhostJob::start(const Course& course, std::uint64_t courseDigest) {
    if (courseDigest == requestedDigest) {
        collect();
        if (recorded) finished = recorded;
        return;
    }
    job.cancel();
    finished.reset();
    recorded.reset();
    requestedDigest = courseDigest;
    job.start([this, course, courseDigest](const std::atomic<bool>& stop) {
        return recorder(course, courseDigest, &stop);
    });
}

void AuthorGhostJob::collect() {
    std::optional<std::optional<ghost::GhostRun>> ended = job.take();
    if (!ended || !*ended) return;
    recorded = **ended;
    finished = std::move(*ended);
}

std::optional<ghost::GhostRun> AuthorGhostJob::take() {
    collect();
    return std::exchange(finished, std::nullopt);
}

void AuthorGhostJob::wait() { job.wait(); }

}  // namespace pelk
