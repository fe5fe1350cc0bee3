#pragma once
// Proving a generated course: something races it and says whether it can be won
// and how fast. The search keeps the first candidate of a seed that is proven.
#include "coursegen/CourseGenerator.h"
#include "platform/Log.h"

#include <atomic>
#include <functional>
#include <optional>

namespace pelk::coursegen {

// The race time in milliseconds when the course was won, nothing when it was not.
using CourseProver = std::function<std::optional<double>(const GeneratedCourse&)>;

// The provers' races say what their pieces say (a collision mesh that cannot be read)
// to log, which outlives the prover.

// The autopilot races the course in a private race (no GL, a simulated clock) on the
// piece meshes of PELK_Zorvel/ in the working folder: its time when it wins.
CourseProver autopilotProver(platform::Log& log);
// The same, abandoning every race (no time) once stop is set, e.g. from another thread.
CourseProver stoppableAutopilotProver(const std::atomic<bool>& stop, platform::Log& log);

// Whether a marble nobody steers, started and raced as the autopilot is and for as
// long, takes every ring: then the course asks nothing of the player.
bool handsOffFinishes(const GeneratedCourse& course, platform::Log& log);
// The autopilot's time when it wins at a racing pace (within maxMillisecondsPerPiece
// a piece) and a marble left alone does not finish.
CourseProver playerNeededProver(platform::Log& log);
// The same, abandoning every race (no time) once stop is set.
CourseProver stoppablePlayerNeededProver(const std::atomic<bool>& stop, platform::Log& log);
constexpr double maxMillisecondsPerPiece = 2000.0;

// Frames a proving race may take: three simulated minutes is far beyond any course
// of 60 pieces.
constexpr long long proofFrameLimit = 60 * 180;

// The par written into a proven course: beatable by a good player.
constexpr double bestTimeFactor = 1.3;

// How many candidates of a seed the program tries before giving up.
constexpr int defaultCandidateLimit = 64;

struct ProvenCourse {
    GeneratedCourse course;
    double raceTime = 0.0;     // ms, as the prover reported it
    double bestTime = 0.0;     // bestTimeFactor x raceTime
    int candidatesTried = 0;   // including the one proven
};

// Candidates 0, 1, ... of the generator's seed in order, up to candidateLimit;
// the first one the prover wins. Nothing when none was, or once stop is set (a worker
// asked to stop makes no more candidates, which cost time of their own).
std::optional<ProvenCourse> findProvenCourse(const CourseGenerator& generator, int candidateLimit,
                                             const CourseProver& prove, const std::atomic<bool>* stop = nullptr);

}  // namespace pelk::coursegen
