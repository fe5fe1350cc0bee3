// zorvel-meshgen OUTDIR: writes the meshes of Objects/V2/ and Tracks/1.track
// into the data tree OUTDIR (PELK_Zorvel). Same output on every run.
#include "tools/meshgen/ChannelPiece.h"
#include "tools/meshgen/CourseLayout.h"
#include "tools/meshgen/MeshBuilder.h"
#include "tools/meshgen/ObjectMeshes.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace pelk;
using namespace pelk::meshgen;

namespace {

// The marble restarts at (-0.88, 65.8, 21.2); the first ramp's entry sits just
// behind and half a metre below its lowest point, so it drops onto the floor.
const glm::dvec3 courseStart(-0.88, 65.8 - 0.25 - 0.5, 20.2);
// The par: about 1.3 times the autopilot's 23.8 s, beatable by a good player.
constexpr double parBestTime = 31000.0;

// Hairpin lanes along z, close to the world's x = 0 and z = 0 axes: steering
// pushes at the marble's world position, so far from the axes it would also spin
// the marble about axes it does not roll on.
CourseLayout shippedCourse() {
    using K = PieceKind;
    CourseLayout course(courseStart, 0);
    auto piece = [&](K kind, std::initializer_list<double> rings = {}) {
        course.add(kind);
        for (double t : rings) course.addRing(t);
    };
    // Down the first lane (+z, x = -0.88) and round a left hairpin.
    piece(K::Ramp);
    piece(K::Left, {0.5});
    piece(K::Left, {0.5});
    // Back along x = 9.12 (-z): three drops.
    piece(K::Ramp, {0.5});
    piece(K::Straight, {0.5});
    piece(K::Ramp, {0.6});
    piece(K::Straight, {0.5});
    piece(K::Ramp, {0.6});
    piece(K::Left);
    piece(K::Left, {0.5});
    // Up x = -0.88 again (+z), below the start, and a right hairpin.
    piece(K::Straight, {0.5});
    piece(K::Ramp, {0.6});
    piece(K::Straight, {0.5});
    piece(K::Right, {0.5});
    piece(K::Right);
    // The last lane along x = -10.88 (-z) to the finish.
    piece(K::Ramp, {0.5});
    piece(K::Straight, {0.5});
    piece(K::Ramp, {0.6});
    piece(K::Straight, {0.5});
    return course;
}

// The exit table and the swept paths must agree, or the course would not join up.
bool exitFramesMatchPaths() {
    for (int k = 0; k < pieceKindCount; ++k) {
        const PieceKind kind = static_cast<PieceKind>(k);
        const PieceKindInfo& info = pieceKindInfo(kind);
        const glm::dvec3 end = ChannelPiece::floorCentre(kind, 1.0);
        const double turn = ChannelPiece::heading(kind, 1.0) / (3.14159265358979323846 / 2.0);
        if (glm::length(end - glm::dvec3(info.exitX, info.exitY, info.exitZ)) > 1e-9 ||
            std::abs(turn - info.exitQuarterTurns) > 1e-9 || std::abs(ChannelPiece::bank(kind, 1.0)) > 1e-9) {
            std::printf("exit frame of %s does not match its path\n", info.keyword);
            return false;
        }
    }
    return true;
}

bool write(const std::filesystem::path& path, const std::string& content) {
    if (!writeTextFile(path.string(), content)) {
        std::printf("cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("wrote %s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: zorvel-meshgen OUTDIR   (OUTDIR is the PELK_Zorvel data tree)\n");
        return 1;
    }
    if (!exitFramesMatchPaths()) return 1;
    const std::filesystem::path root(argv[1]);
    const std::filesystem::path objects = root / "Objects" / "V2";
    const std::filesystem::path tracks = root / "Tracks";
    std::error_code error;
    std::filesystem::create_directories(objects, error);
    std::filesystem::create_directories(tracks, error);

    bool ok = true;
    for (int k = 0; k < pieceKindCount; ++k) {
        const PieceKind kind = static_cast<PieceKind>(k);
        const std::string name = pieceKindInfo(kind).baseName;
        const ChannelPiece piece(kind);
        ok = write(objects / (name + ".obj"), piece.drawn().toObj("track piece " + name)) && ok;
        ok = write(objects / (name + ".stl"), piece.collision().toStl(name)) && ok;
    }
    ok = write(objects / "ring.obj",
               makeTorus(objects::ringRadius, objects::ringTubeRadius, 48, 12).toObj("ring")) && ok;
    ok = write(objects / "shpere.obj", makeSphere(objects::marbleRadius, 32, 16).toObj("marble")) && ok;
    ok = write(objects / "murbleHead.obj", makeHead().toObj("marble rider's head")) && ok;
    ok = write(objects / "light.obj", makeLamp().toObj("lamp marker")) && ok;

    const CourseLayout course = shippedCourse();
    ok = write(tracks / "1.track", course.toTrackFile(parBestTime)) && ok;
    for (const CourseLayout::Placement& p : course.getPieces()) {
        std::printf("  %-8s entry (%g, %g, %g) heading %d\n", pieceKindInfo(p.kind).keyword, p.entry.x, p.entry.y,
                    p.entry.z, p.quarterTurns);
    }
    std::printf("  %zu pieces, %zu rings, course ends at (%g, %g, %g)\n", course.getPieces().size(),
                course.getRings().size(), course.nextEntry().x, course.nextEntry().y, course.nextEntry().z);
    return ok ? 0 : 1;
}
