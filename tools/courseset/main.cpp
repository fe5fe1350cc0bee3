// zorvel-courseset DATA: writes the shipped courses after the hand-built one,
// DATA/Tracks/2.track .. 10.track, from the seeds below with the course generator,
// each proven won by the autopilot and not finished by a marble left alone, and the
// catalogue DATA/Tracks/courses.list: file, the autopilot's time in ms, name. The
// hand-built DATA/Tracks/1.track is only raced, for its time. Run it in the game's
// folder: the races stand on the piece meshes of PELK_Zorvel/ there.
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "game/autopilot/AutopilotRace.h"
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
    {"5.track", 54, 24, 4, "Switchback"},
    {"6.track", 61, 28, 5, "Long Drop"},
    {"7.track", 72, 32, 6, "Hairpin Valley"},
    {"8.track", 81, 36, 7, "Marble Canyon"},
    {"9.track", 91, 40, 8, "Serpent Pass"},
    {"10.track", 102, 44, 9, "Zorvel Gauntlet"},
};
const char* const firstFile = "1.track";
const char* const firstName = "First Descent";

// The piece whose centre line passes nearest to p.
std::size_t nearestPiece(const Course& course, const glm::vec3& p) {
    std::size_t best = 0;
    float bestDistance = 1e30f;
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        for (int s = 0; s <= 16; ++s) {
            const glm::vec3 c(course.pieces[i].placement *
                              glm::vec4(glm::vec3(pieceCentreLine(course.pieces[i].kind, s / 16.0)), 1.0f));
            if (glm::distance(c, p) < bestDistance) {
                bestDistance = glm::distance(c, p);
                best = i;
            }
        }
    }
    return best;
}

// How a marble nobody steers does on the course, and where it was a second before the end.
std::string raceAlone(const Course& course) {
    AutopilotRace race(course, RaceDriver::HandsOff);
    std::vector<glm::vec3> path;
    const AutopilotResult r =
        race.run(proofFrameLimit, [&](const AutopilotRace& a) { path.push_back(glm::vec3(a.marble.modelMatrix[3])); });
    std::ostringstream text;
    text << (r.state == GameState::Won ? "finished" : r.grounded ? "fell" : r.stalled ? "stalled" : "ran out of time")
         << " with " << r.collectedRings.size() << "/" << course.rings.size() << " rings at " << r.raceMilliseconds
         << " ms";
    if (r.state != GameState::Won && path.size() > 60) {
        const std::size_t piece = nearestPiece(course, path[path.size() - 60]);
        text << (r.grounded ? ", leaving piece " : ", stopped on piece ") << piece << " (" << pieceKindInfo(course.pieces[piece].kind).keyword;
        if (piece > 0) text << " after a " << pieceKindInfo(course.pieces[piece - 1].kind).keyword;
        text << ")";
    }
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
            "# Written by zorvel-courseset (tools/courseset); 1.track is the hand-built course.\n";

    TrackFileData first;
    if (!readTrackFile(tracks + firstFile, first)) {
        std::fprintf(stderr, "zorvel-courseset: cannot read %s%s\n", tracks.c_str(), firstFile);
        return 1;
    }
    AutopilotRace firstRace(Course::fromTrack(first));
    const AutopilotResult firstResult = firstRace.run(proofFrameLimit);
    if (firstResult.state != GameState::Won) {
        std::fprintf(stderr, "zorvel-courseset: the autopilot did not win %s\n", firstFile);
        return 1;
    }
    std::printf("%s: %zu pieces, autopilot %u ms; left alone it %s\n", firstFile, firstRace.drawn.pieces.size(),
                firstResult.raceMilliseconds, raceAlone(Course::fromTrack(first)).c_str());
    list << firstFile << ' ' << firstResult.raceMilliseconds << ' ' << firstName << '\n';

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
        const long long milliseconds = static_cast<long long>(proven->raceTime);
        std::printf("%s: seed %" PRIu64 ", difficulty %d, candidate %d: %zu pieces, autopilot %lld ms; "
                    "left alone it %s\n",
                    c.file, c.seed, c.difficulty, proven->course.candidate, proven->course.pieces.size(),
                    milliseconds, raceAlone(Course::fromTrack(written)).c_str());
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
