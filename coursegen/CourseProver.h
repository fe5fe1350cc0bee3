#pragma once
// Proving a generated course: something races it and says whether it can be won
// and how fast. The search keeps the first candidate of a seed that is proven.
#include "coursegen/CourseGenerator.h"

#include <functional>
#include <optional>

namespace pelk::coursegen {

// The race time in milliseconds when the course was won, nothing when it was not.
using CourseProver = std::function<std::optional<double>(const GeneratedCourse&)>;

// ---- PLACEHOLDER, TO BE REPLACED by the autopilot racing the course ----------
// Accepts every course, with placeholderMsPerPiece for each piece: about the
// pace the test autopilot's driver keeps on these layouts (1.06 to 1.10 s a piece).
constexpr double placeholderMsPerPiece = 1100.0;
std::optional<double> placeholderProver(const GeneratedCourse& course);
// -------------------------------------------------------------------------------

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
// the first one the prover wins. Nothing when none was.
std::optional<ProvenCourse> findProvenCourse(const CourseGenerator& generator, int candidateLimit,
                                             const CourseProver& prove);

}  // namespace pelk::coursegen
