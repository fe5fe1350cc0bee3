// zorvel-coursegen --seed N [--pieces K] --out FILE: writes a random course,
// the same for the same seed and options, that the prover could win.
#include "coursegen/CourseGenOptions.h"
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "track/TrackFile.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

using namespace pelk::coursegen;

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<CourseGenOptions> options = CourseGenOptions::parse(args, error);
    if (!options) {
        std::printf("zorvel-coursegen: %s\n%s", error.c_str(), CourseGenOptions::usage().c_str());
        return 2;
    }
    std::printf("seed %" PRIu64 ", pieces %d, out %s\n", options->seed, options->pieces, options->out.c_str());

    const CourseGenerator generator(options->seed, options->pieces);
    // The placeholder stands in until the autopilot can race generated courses.
    const std::optional<ProvenCourse> proven =
        findProvenCourse(generator, defaultCandidateLimit, placeholderProver);
    if (!proven) {
        std::printf("no course of seed %" PRIu64 " proven within %d candidates\n", options->seed,
                    defaultCandidateLimit);
        return 1;
    }
    std::printf("candidate %d of %d tried: %zu pieces, %zu rings, race time %.0f ms (placeholder prover), besttime %.0f\n",
                proven->course.candidate, proven->candidatesTried, proven->course.pieces.size(),
                proven->course.rings.size(), proven->raceTime, proven->bestTime);
    if (!pelk::writeFileAtomically(options->out, proven->course.toTrackText(proven->bestTime))) {
        std::printf("cannot write %s\n", options->out.c_str());
        return 1;
    }
    std::printf("wrote %s\n", options->out.c_str());
    return 0;
}
