/*
 * Races a replay file on a track without a window and turns the result into an exit status. run
 * picks the command: help and version win over everything else, a well-formed --verify goes to
 * verify, and the rest gets a complaint and the usage text. verify goes through track, piece
 * meshes, player, replay file, race and comparison in that order, and the first stage to fail
 * writes its reason to err and returns kRefused.
 */
#include "replay/ReplayCommand.h"

#include "platform/ConsoleLog.h"
#include "platform/RegularFile.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"
#include "zorvel/Version.h"

#include <cmath>
#include <ostream>

namespace pelk::replay {

std::string ReplayCommand::usage() {
    return "usage: zorvel-replay --verify TRACK REPLAY\n"
           "  --verify TRACK REPLAY  race the replay file on the course in the track file without a\n"
           "                         window; prints the finish time in milliseconds and exits 0 when\n"
           "                         the replay wins the course, 1 when it does not or a file is unusable\n"
           "  --help                 print this help and exit\n"
           "  --version              print the version and exit\n"
           "Run it in the game's folder: the course's pieces come from PELK_Zorvel/ there.\n";
}

int ReplayCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --help or --version anywhere: answered alone, as by every program of the game.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usage();
            return kWins;
        }
        if (arg == "--version") {
            out << "zorvel-replay " << gameVersion << "\n";
            return kWins;
        }
    }
    // The count must be exact: "--verify a b c" falls through to the message about the two files.
    if (args.size() == 3 && args[0] == "--verify") return verify(args[1], args[2], out, err);
    if (args.empty()) {
        err << "zorvel-replay: nothing to do\n";
    } else if (args[0] == "--verify") {
        err << "zorvel-replay: --verify needs a track file and a replay file\n";
    } else {
        err << "zorvel-replay: unknown option " << args[0] << "\n";
    }
    err << usage();
    return kUsage;
}

int ReplayCommand::verify(const std::string& trackPath, const std::string& replayPath, std::ostream& out,
                          std::ostream& err) {
    TrackFileData track;
    TrackReadProblem problem;
    if (!readTrackFile(trackPath, track, problem)) {
        err << "zorvel-replay: cannot read the course " << trackPath << ": "
            << (problem.missing ? "there is no such file" : problem.why) << "\n";
        return kRefused;
    }
    // The race needs the pieces' collision meshes of the game's data tree.
    if (!platform::isReadableRegularFile(pieceBasePath(PieceKind::Ramp) + ".stl")) {
        err << "zorvel-replay: no piece meshes in PELK_Zorvel/ here: run it in the game's folder\n";
        return kRefused;
    }
    // What the pieces say of their meshes goes where the game's does, to standard output.
    platform::ConsoleLog console;
    // Built before the replay is read, because the digest the file must carry is that of the
    // course as this player's race has loaded it.
    ReplayPlayer player(Course::fromTrack(track), console);
    ReplayRun run;
    std::string why;
    if (!readReplayFile(replayPath, player.courseDigest(), run, why)) {
        // readReplayFile leaves why empty for a file that does not exist, so the words for that
        // case are supplied here.
        err << "zorvel-replay: " << replayPath << " not used: " << (why.empty() ? "there is no such file" : why)
            << "\n";
        return kRefused;
    }
    const ReplayOutcome outcome = player.play(run);
    const std::string difference = ReplayPlayer::difference(run, outcome);
    if (!difference.empty()) {
        err << "zorvel-replay: " << replayPath << " does not win " << trackPath << ": " << difference << "\n";
        return kRefused;
    }
    // Rounding touches only what is printed: difference has already compared the exact bits. A
    // finish at 61234.5 prints 61235.
    out << static_cast<long long>(std::llround(outcome.finishTime)) << "\n";
    return kWins;
}

}  // namespace pelk::replay
