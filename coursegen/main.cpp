// zorvel-coursegen --seed N [--pieces K] [--difficulty D] --out FILE [--replay FILE]: writes
// a random course, the same for the same seed and options, that the prover could win (and,
// with a difficulty, that a marble left alone could not), and the autopilot's winning run.
#include "platform/ConsoleLog.h"
#include "coursegen/CourseGenOptions.h"
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "platform/RegularFile.h"
#include "replay/AutopilotRecording.h"
#include "replay/ReplayFile.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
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
        std::fprintf(stderr, "zorvel-coursegen: %s\n%s", error.c_str(), CourseGenOptions::usage().c_str());
        return 2;
    }
    if (options->ask != CourseGenOptions::Ask::Generate) {
        std::fputs((options->ask == CourseGenOptions::Ask::Help ? CourseGenOptions::usage() : CourseGenOptions::version()).c_str(),
                   stdout);
        return 0;
    }
    const std::string written = options->out.empty() ? "replay " + options->replay : "out " + options->out;
    if (options->difficulty > 0) {
        std::printf("seed %" PRIu64 ", pieces %d, difficulty %d, %s\n", options->seed, options->pieces,
                    options->difficulty, written.c_str());
    } else {
        std::printf("seed %" PRIu64 ", pieces %d, %s\n", options->seed, options->pieces, written.c_str());
    }

    // The autopilot races on the game's own piece meshes.
    if (!pelk::platform::isReadableRegularFile(pelk::pieceBasePath(pelk::PieceKind::Ramp) + ".stl")) {
        std::fprintf(stderr, "zorvel-coursegen: no piece meshes in PELK_Zorvel/ here: run it in the game's folder\n");
        return 1;
    }
    // What the races' pieces say goes to standard output, as the game's does.
    pelk::platform::ConsoleLog console;
    const CourseGenerator generator(options->seed, options->pieces, options->difficulty);
    const std::optional<ProvenCourse> proven =
        findProvenCourse(generator, defaultCandidateLimit,
                         options->difficulty > 0 ? playerNeededProver(console) : autopilotProver(console));
    if (!proven) {
        std::fprintf(stderr, "no course of seed %" PRIu64 " proven within %d candidates\n",
                     options->seed, defaultCandidateLimit);
        return 1;
    }
    std::printf("candidate %d of %d tried: %zu pieces, %zu rings, autopilot time %.0f ms, besttime %.0f\n",
                proven->course.candidate, proven->candidatesTried, proven->course.pieces.size(),
                proven->course.rings.size(), proven->raceTime, proven->bestTime);
    const std::string text = proven->course.toTrackText(proven->bestTime);
    // Never onto a device, FIFO or folder: the reason is the system's or the file's kind.
    std::string why;
    if (!options->out.empty()) {
        if (!pelk::writeFileAtomically(options->out, text, why)) {
            std::fflush(stdout);
            std::fprintf(stderr, "zorvel-coursegen: cannot write %s: %s\n", options->out.c_str(), why.c_str());
            return 1;
        }
        std::printf("wrote %s\n", options->out.c_str());
    }
    if (options->replay.empty()) return 0;
    // The course as the written file loads, so the replay's digest is the one the game sees.
    pelk::TrackFileData loaded;
    pelk::parseTrack(text, loaded);
    const std::optional<pelk::replay::ReplayRun> run =
        pelk::replay::AutopilotRecording::record(pelk::Course::fromTrack(loaded), console);
    if (!run) {
        std::fflush(stdout);
        std::fprintf(stderr, "zorvel-coursegen: the autopilot's recorded race did not finish the course\n");
        return 1;
    }
    if (!pelk::replay::writeReplayFile(options->replay, *run, why)) {
        std::fflush(stdout);
        std::fprintf(stderr, "zorvel-coursegen: cannot write %s: %s\n", options->replay.c_str(), why.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu steps, finish %.0f ms)\n", options->replay.c_str(), run->steps.size(), run->finishTime);
    return 0;
}
