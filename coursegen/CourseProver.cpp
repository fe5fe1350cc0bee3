#include "coursegen/CourseProver.h"

#include "game/AutopilotRace.h"
#include "track/Course.h"
#include "track/TrackFile.h"

namespace pelk::coursegen {

namespace {

std::optional<double> proveUnless(const GeneratedCourse& course, const std::atomic<bool>* stop) {
    if (stop && stop->load()) return std::nullopt;
    // Through the course file's own text, so the race sees what a player's game loads.
    TrackFileData data;
    parseTrack(course.toTrackText(0.0), data);
    AutopilotRace race(Course::fromTrack(data));
    // Three simulated minutes is far beyond any course of 60 pieces.
    const AutopilotResult result = race.run(60 * 180, {}, stop);
    if (result.state != GameState::Won || (stop && stop->load())) return std::nullopt;
    return static_cast<double>(result.raceMilliseconds);
}

}  // namespace

std::optional<double> autopilotProver(const GeneratedCourse& course) { return proveUnless(course, nullptr); }

CourseProver stoppableAutopilotProver(const std::atomic<bool>& stop) {
    return [&stop](const GeneratedCourse& course) { return proveUnless(course, &stop); };
}

std::optional<ProvenCourse> findProvenCourse(const CourseGenerator& generator, int candidateLimit,
                                             const CourseProver& prove) {
    for (int i = 0; i < candidateLimit; ++i) {
        std::optional<GeneratedCourse> course = generator.candidate(i);
        if (!course) continue;
        const std::optional<double> time = prove(*course);
        if (!time || !(*time > 0.0)) continue;
        return ProvenCourse{std::move(*course), *time, bestTimeFactor * *time, i + 1};
    }
    return std::nullopt;
}

}  // namespace pelk::coursegen
