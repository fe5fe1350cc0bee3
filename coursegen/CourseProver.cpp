#include "coursegen/CourseProver.h"

#include "game/autopilot/AutopilotRace.h"
#include "track/Course.h"
#include "track/TrackFile.h"

namespace pelk::coursegen {

namespace {

// Through the course file's own text, so the race sees what a player's game loads.
Course asLoaded(const GeneratedCourse& course) {
    TrackFileData data;
    parseTrack(course.toTrackText(0.0), data);
    return Course::fromTrack(data);
}

std::optional<double> proveUnless(const GeneratedCourse& course, const std::atomic<bool>* stop) {
    if (stop && stop->load()) return std::nullopt;
    AutopilotRace race(asLoaded(course));
    const AutopilotResult result = race.run(proofFrameLimit, {}, stop);
    if (result.state != GameState::Won || (stop && stop->load())) return std::nullopt;
    return static_cast<double>(result.raceMilliseconds);
}

bool handsOffFinishesUnless(const GeneratedCourse& course, const std::atomic<bool>* stop) {
    AutopilotRace race(asLoaded(course), RaceDriver::HandsOff);
    return race.run(proofFrameLimit, {}, stop).state == GameState::Won;
}

std::optional<double> playerNeededUnless(const GeneratedCourse& course, const std::atomic<bool>* stop) {
    // The marble left alone first: it mostly falls off within seconds, and a course it
    // finishes is not worth the autopilot's race.
    if (handsOffFinishesUnless(course, stop)) return std::nullopt;
    const std::optional<double> time = proveUnless(course, stop);
    // A course the autopilot only wins by crawling or doubling back for a ring it
    // passed is one a player finds unfair, not hard.
    if (time && *time > maxMillisecondsPerPiece * static_cast<double>(course.pieces.size())) return std::nullopt;
    return time;
}

}  // namespace

std::optional<double> autopilotProver(const GeneratedCourse& course) { return proveUnless(course, nullptr); }

bool handsOffFinishes(const GeneratedCourse& course) { return handsOffFinishesUnless(course, nullptr); }

std::optional<double> playerNeededProver(const GeneratedCourse& course) { return playerNeededUnless(course, nullptr); }

CourseProver stoppablePlayerNeededProver(const std::atomic<bool>& stop) {
    return [&stop](const GeneratedCourse& course) { return playerNeededUnless(course, &stop); };
}

CourseProver stoppableAutopilotProver(const std::atomic<bool>& stop) {
    return [&stop](const GeneratedCourse& course) { return proveUnless(course, &stop); };
}

std::optional<ProvenCourse> findProvenCourse(const CourseGenerator& generator, int candidateLimit,
                                             const CourseProver& prove, const std::atomic<bool>* stop) {
    for (int i = 0; i < candidateLimit; ++i) {
        if (stop && stop->load()) return std::nullopt;
        std::optional<GeneratedCourse> course = generator.candidate(i);
        if (!course) continue;
        const std::optional<double> time = prove(*course);
        if (!time || !(*time > 0.0)) continue;
        return ProvenCourse{std::move(*course), *time, bestTimeFactor * *time, i + 1};
    }
    return std::nullopt;
}

}  // namespace pelk::coursegen
