// Rings clear of the course: no ring's tube, spun any way about its vertical, reaches into
// a piece's floor, rails, lips or rounded corners, on the shipped set and on generated
// courses of many seeds and every difficulty.
#include "coursegen/CourseGenerator.h"
#include "coursegen/RingClearance.h"
#include "track/Course.h"
#include "track/TrackFile.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZORVEL_SOURCE_DIR
#error "ZORVEL_SOURCE_DIR must name the source tree"
#endif

namespace pelk {
namespace {

using coursegen::RingClearance;

// The rings of course that reach into a piece, by number.
std::vector<int> sunkRings(const Course& course) {
    std::vector<int> sunk;
    for (std::size_t i = 0; i < course.rings.size(); ++i) {
        // Widened to double, the type the clearance check takes. The index is kept rather than a
        // count, so that a failed comparison with an empty list prints which rings are sunk.
        if (!RingClearance::clear(course.pieces, glm::dmat4(course.rings[i]))) sunk.push_back(static_cast<int>(i));
    }
    return sunk;
}

TEST(RingClearance, ATubeIntoTheFloorARailOrALipIsNotClearAndASmallerRingIs) {
    // With the identity as its matrix, the piece's own coordinates are the world's, so the ring
    // offsets below are measured straight from it.
    const std::vector<CoursePiece> straight{{PieceKind::Straight, glm::mat4(1.0f)}};
    const auto ringAt = [](double x, double y, double scale) {
        // The scale is applied first and the translation after it, so scale shrinks the ring about
        // its own centre and leaves x, y and z = 4 as given.
        return glm::scale(glm::translate(glm::dmat4(1.0), glm::dvec3(x, y, 4.0)), glm::dvec3(scale));
    };
    // The cases pair up to separate size from place: at x = 0 scale 1.0 touches and 0.8 does not,
    // while at x = 0.7 scale 0.8 touches and 0.45 does not. In the last, the extra translation
    // acts in the ring's frame at scale 1, so the centre lands at z = 4 + 10 = 14.
    const struct {
        const char* what;
        glm::dmat4 ring;
        bool clear;
    } cases[] = {
        {"full size on the centre line: its bottom in the floor", ringAt(0.0, 0.5, 1.0), false},
        {"smaller on the centre line", ringAt(0.0, 0.5, 0.8), true},
        {"smaller, off the line into the rail", ringAt(0.7, 0.5, 0.8), false},
        {"smaller still, off the line", ringAt(0.7, 0.5, 0.45), true},
        {"high up into the lip", ringAt(0.6, 0.75, 0.8), false},
        {"beyond the piece's end", ringAt(0.0, 0.5, 1.0) * glm::translate(glm::dmat4(1.0), glm::dvec3(0, 0, 10)), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RingClearance::clear(straight, c.ring), c.clear) << c.what;
        // Fitting is run on the clear rings too, which must come out still clear.
        const glm::dmat4 fitted = RingClearance::fitted(straight, c.ring);
        EXPECT_TRUE(RingClearance::clear(straight, fitted)) << c.what << ": fitted";
        // Column 3 holds the position. The comparison is exact, so fitting may change a ring's
        // size but not shift its centre even by a rounding error.
        EXPECT_EQ(glm::dvec3(fitted[3]), glm::dvec3(c.ring[3])) << c.what << ": the ring is taken where it was";
    }
}

TEST(RingClearance, EveryShippedRingIsClear) {
    const std::string folder = std::string(ZORVEL_SOURCE_DIR) + "/PELK_Zorvel/Tracks/";
    std::ifstream list(folder + "courses.list");
    int courses = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string file;
        std::istringstream(line) >> file;
        TrackFileData data;
        // An unreadable track ends the test here, so a listed course cannot be skipped silently.
        ASSERT_TRUE(readTrackFile(folder + file, data)) << file;
        EXPECT_EQ(sunkRings(Course::fromTrack(data)), std::vector<int>{}) << file;
        ++courses;
    }
    // Without this count, a list that failed to open would run the loop zero times and pass.
    EXPECT_GE(courses, 10);
}

TEST(RingClearance, EveryGeneratedRingIsClearAtEveryDifficulty) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The remainder runs from 0 to maxDifficulty and wraps: were the maximum 9, seed 9 would
        // give 9 and seed 10 would give 0.
        const int difficulty = static_cast<int>(seed % (coursegen::CourseGenerator::maxDifficulty + 1));
        const std::optional<coursegen::GeneratedCourse> made =
            coursegen::CourseGenerator(seed, 24, difficulty).candidate(0);
        // A seed may yield no course for this candidate, and then has no rings to check.
        if (!made) continue;
        TrackFileData data;
        // Going through the track text checks the rings as a reader of the written course gets
        // them, including any rounding in the text.
        parseTrack(made->toTrackText(0.0), data);
        EXPECT_EQ(sunkRings(Course::fromTrack(data)), std::vector<int>{}) << "seed " << seed << ", difficulty "
                                                                          << difficulty;
    }
}

}  // namespace
}  // namespace pelk
