// zorvel-courseset DATA: writes the shipped courses after the designed one,
// DATA/Tracks/2.track .. 10.track, from the seeds below with the course generator,
// each proven won by the autopilot and not finished by a marble left alone, and the
// catalogue DATA/Tracks/courses.list: file, the autopilot's time in ms, name. The
// designed DATA/Tracks/1.track is only raced, for its time. Run it in the game's
// folder: the races stand on the piece meshes of PELK_Zorvel/ there.
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "game/AutopilotRace.h"
#include "track/Course.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace pelk;
using namespace pelk::coursegen;

namespace {

struct SetCourse {
    const char* file;
    std::uint64_t seed;
    int pieces;
    int difficulty;
    const char* name;  // a few words a player can say; never written into the track file
};

// Short and gentle first, then longer, with more hairpins taken off a descent and the
// rings further off the line a marble rolls by itself.
const SetCourse generatedCourses[] = {
    {"2.track", 21, 12, 1, "Gentle Slope"},
    {"3.track", 31, 16, 2, "Easy Bends"},
    {"4.track", 42, 20, 3, "Twin Lanes"},
    {"5.track", 51, 24, 4, "Switchback"},
    {"6.track", 61, 28, 5, "Long Drop"},
    {"7.track", 72, 32, 6, "Hairpin Valley"},
    {"8.track", 81, 36, 7, "Marble Canyon"},
    {"9.track", 91, 40, 8, "Serpent Pass"},
    {"10.track", 101, 44, 9, "Zorvel Gauntlet"},
};
const char* const designedFile = "1.track";
const char* const designedName = "First Descent";

std::string describe(const AutopilotResult& r, std::size_t rings) {
    std::ostringstream text;
    text << (r.state == GameState::Won ? "finished" : r.grounded ? "fell" : r.stalled ? "stalled" : "ran out of time")
         << " with " << r.collectedRings.size() << "/" << rings << " rings at " << r.raceMilliseconds << " ms";
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvel-courseset DATA_FOLDER (the game's PELK_Zorvel)\n");
        return 2;
    }
    const std::string tracks = std::string(argv[1]) + "/Tracks/";
    if (!std::ifstream(pieceBasePath(PieceKind::Ramp) + ".stl").good()) {
        std::fprintf(stderr, "zorvel-courseset: no piece meshes in PELK_Zorvel/ here: run it in the game's folder\n");
        return 1;
    }

    std::ostringstream list;
    list << "# The shipped courses in play order: file, the autopilot's winning time in ms, name.\n"
            "# Written by zorvel-courseset (tools/courseset); 1.track is the designed course.\n";

    TrackFileData designed;
    if (!readTrackFile(tracks + designedFile, designed)) {
        std::fprintf(stderr, "zorvel-courseset: cannot read %s%s\n", tracks.c_str(), designedFile);
        return 1;
    }
    AutopilotRace designedRace(Course::fromTrack(designed));
    const AutopilotResult designedResult = designedRace.run(proofFrameLimit);
    if (designedResult.state != GameState::Won) {
        std::fprintf(stderr, "zorvel-courseset: the autopilot did not win %s\n", designedFile);
        return 1;
    }
    AutopilotRace designedAlone(Course::fromTrack(designed), RaceDriver::HandsOff);
    std::printf("%s: %zu pieces, autopilot %u ms; left alone it %s\n", designedFile, designed.records.size() -
                designedRace.rings.size(), designedResult.raceMilliseconds,
                describe(designedAlone.run(proofFrameLimit), designedRace.rings.size()).c_str());
    list << designedFile << ' ' << designedResult.raceMilliseconds << ' ' << designedName << '\n';

    for (const SetCourse& c : generatedCourses) {
        const CourseGenerator generator(c.seed, c.pieces, c.difficulty);
        const std::optional<ProvenCourse> proven =
            findProvenCourse(generator, defaultCandidateLimit, playerNeededProver);
        if (!proven) {
            std::fprintf(stderr, "zorvel-courseset: %s: no course of seed %" PRIu64 " proven within %d candidates\n",
                         c.file, c.seed, defaultCandidateLimit);
            return 1;
        }
        const std::string path = tracks + c.file;
        std::string why;
        if (!writeFileAtomically(path, proven->course.toTrackText(proven->bestTime), why)) {
            std::fprintf(stderr, "zorvel-courseset: cannot write %s: %s\n", path.c_str(), why.c_str());
            return 1;
        }
        TrackFileData written;
        readTrackFile(path, written);
        AutopilotRace alone(Course::fromTrack(written), RaceDriver::HandsOff);
        const long long milliseconds = static_cast<long long>(proven->raceTime);
        std::printf("%s: seed %" PRIu64 ", difficulty %d, candidate %d: %zu pieces, autopilot %lld ms; "
                    "left alone it %s\n",
                    c.file, c.seed, c.difficulty, proven->course.candidate, proven->course.pieces.size(),
                    milliseconds, describe(alone.run(proofFrameLimit), proven->course.rings.size()).c_str());
        list << c.file << ' ' << milliseconds << ' ' << c.name << '\n';
    }

    const std::string listPath = tracks + "courses.list";
    std::string why;
    if (!writeFileAtomically(listPath, list.str(), why)) {
        std::fprintf(stderr, "zorvel-courseset: cannot write %s: %s\n", listPath.c_str(), why.c_str());
        return 1;
    }
    std::printf("wrote %s\n", listPath.c_str());
    return 0;
}
