// Generated courses, checked as the game would read them: the written track file
// with the committed collision meshes placed by its matrices.
#include "coursegen/CourseGenerator.h"
#include "coursegen/CourseProver.h"
#include "scene/MeshReader.h"
#include "tests/support/Process.h"
#include "tests/support/ShippedCourse.h"
#include "track/PieceKinds.h"
#include "track/TrackFile.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using pelk::PieceKind;
using pelk::TrackFileData;
using pelk::coursegen::CourseGenerator;
using pelk::coursegen::GeneratedCourse;

// The checks want piece 0's floor 0.8 below this point, near y = 65.0, so a change here must be
// matched by where the first piece is laid.
const glm::vec3 restartPosition(-0.88f, 65.8f, 21.2f);

// A track file split into what the checks compare. The order of the file is kept, so an index into
// pieces is also the place in the chain, and closePieces and the ring check both rely on that.
struct Course {
    std::vector<pelk::TrackRecord> pieces;
    std::vector<glm::mat4> rings;
};

// Any keyword other than "ring" counts as a piece. Text that yields too few records is not
// reported here: it shows up as a wrong count at the start of expectPlayable.
Course parse(const std::string& text) {
    TrackFileData data;
    pelk::parseTrack(text, data);
    Course course;
    for (const pelk::TrackRecord& r : data.records) {
        if (r.keyword == "ring") course.rings.push_back(r.matrix);
        else course.pieces.push_back(r);
    }
    return course;
}

// The keyword must name a known piece kind, as the lookup's result is dereferenced unchecked.
PieceKind kindOf(const pelk::TrackRecord& piece) { return *pelk::pieceKindFromKeyword(piece.keyword); }

// The fourth component is 1 so that the matrix's translation applies to the point as well as its
// rotation.
glm::vec3 place(const glm::mat4& m, const glm::dvec3& local) { return glm::vec3(m * glm::vec4(glm::vec3(local), 1.0f)); }

// The committed collision meshes, in each piece's own frame.
const std::vector<glm::vec3>& collisionCorners(const std::string& keyword) {
    // Each mesh is read from disk once per run and kept by keyword. Inserting into a std::map
    // leaves references to its other entries valid, so callers may hold a returned reference while
    // further meshes are loaded.
    static std::map<std::string, std::vector<glm::vec3>> meshes;
    auto found = meshes.find(keyword);
    if (found == meshes.end()) {
        std::vector<glm::vec3> corners;
        pelk::scene::readStlPositions(pelk::test::meshPath(keyword, ".stl"), corners, pelk::testConsole());
        found = meshes.emplace(keyword, std::move(corners)).first;
    }
    return found->second;
}

// Read in binary so that two files compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points on the placed collision surfaces at most `spacing` apart, and the same
// points of upward faces lifted, standing for the room the marble rolls in.
struct SurfaceSample {
    glm::vec3 p;
    // The index into Course::pieces. The difference of two of these tells how far apart the pieces
    // are in the chain.
    int piece;
};

std::vector<SurfaceSample> sampleSurfaces(const Course& course, float spacing) {
    std::vector<SurfaceSample> samples;
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        const std::vector<glm::vec3>& corners = collisionCorners(course.pieces[i].keyword);
        const glm::mat4& m = course.pieces[i].matrix;
        // Every three corners make one triangle. Testing k + 2 keeps the loop inside the list, so
        // an empty mesh gives no samples.
        for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
            const glm::vec3 a = place(m, corners[k]), b = place(m, corners[k + 1]), c = place(m, corners[k + 2]);
            // Steps along the edges from a to b and from a to c, rounded up so that no step is
            // longer than the spacing: an edge of 1.1 at 0.25 gives 5 steps of 0.22. At least one
            // step is taken, which avoids dividing by zero on an edge of no length.
            const int nb = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / spacing)));
            const int nc = std::max(1, static_cast<int>(std::ceil(glm::distance(a, c) / spacing)));
            const glm::vec3 normal = glm::cross(b - a, c - a);
            // The length is tested first because normalising the zero normal of a degenerate
            // triangle would give NaN. A y above 0.7 accepts faces tilted up to about 45 degrees,
            // so ramps count as floors. The direction of the normal depends on the order of the
            // corners in the mesh.
            const bool upward = glm::length(normal) > 0.0f && glm::normalize(normal).y > 0.7f;
            for (int u = 0; u <= nb; ++u) {
                // This is u/nb + v/nc <= 1 written in whole numbers, which keeps the point inside
                // the triangle without rounding trouble at the far edge. With nb = 4, nc = 2 and u
                // = 2, v runs over 0 and 1, and v = 1 lies exactly on the edge from b to c.
                for (int v = 0; v * nb <= (nb - u) * nc; ++v) {
                    const glm::vec3 p = a + (b - a) * (float(u) / nb) + (c - a) * (float(v) / nc);
                    samples.push_back({p, static_cast<int>(i)});
                    if (upward) {
                        // The lifted copies keep the piece's own index, so a piece hanging low
                        // over a floor is reported against the piece that floor belongs to. With a
                        // gap of 0.5 the upper copy reaches up to 1.5 above the face.
                        samples.push_back({p + glm::vec3(0.0f, 0.5f, 0.0f), static_cast<int>(i)});
                        samples.push_back({p + glm::vec3(0.0f, 1.0f, 0.0f), static_cast<int>(i)});
                    }
                }
            }
        }
    }
    return samples;
}

// Pieces that are not neighbours in the chain but come within `gap` of each other
// (their surfaces, or the room above a floor), as "i and j" strings.
std::set<std::string> closePieces(const Course& course, float gap) {
    const std::vector<SurfaceSample> samples = sampleSurfaces(course, 0.25f);
    auto cellOf = [gap](const glm::vec3& p) {
        // The cells are as wide as the gap, so two points closer than the gap are at most one cell
        // apart on each axis. Rounding down instead of towards zero keeps cells evenly sized
        // across the origin: -0.2 at a gap of 0.5 falls in cell -1, not in cell 0.
        return glm::ivec3(glm::floor(p / gap));
    };
    auto key = [](const glm::ivec3& c) {
        // Twenty bits for each axis, and the mask folds negative cells into that range, so -1
        // becomes 0xFFFFF. Cells 2^20 apart on an axis would share a key, but that only adds
        // candidates, as the real distance is measured before a pair is reported.
        return (static_cast<std::int64_t>(c.x & 0xFFFFF) << 40) | (static_cast<std::int64_t>(c.y & 0xFFFFF) << 20) |
               static_cast<std::int64_t>(c.z & 0xFFFFF);
    };
    struct Cell {
        std::vector<std::size_t> samples;
        // The highest piece index with a sample in this cell. It lets the search pass over a whole
        // cell holding nothing far enough along the chain.
        int lastPiece = -1;
    };
    std::unordered_map<std::int64_t, Cell> grid;
    // The grid must be complete before the search starts: each piece looks only for later ones,
    // and lastPiece is final only once all samples are in.
    for (std::size_t s = 0; s < samples.size(); ++s) {
        Cell& cell = grid[key(cellOf(samples[s].p))];
        cell.samples.push_back(s);
        cell.lastPiece = std::max(cell.lastPiece, samples[s].piece);
    }
    std::set<std::string> close;
    for (const SurfaceSample& sample : samples) {
        const glm::ivec3 cell = cellOf(sample.p);
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = grid.find(key(cell + glm::ivec3(dx, dy, dz)));
                    // A sample of piece 3 skips a cell whose highest piece is 4, its neighbour,
                    // but searches one that also holds piece 5. Looking only forward means the
                    // lower index always comes first in the reported string.
                    if (found == grid.end() || found->second.lastPiece < sample.piece + 2) continue;
                    for (std::size_t o : found->second.samples) {
                        const SurfaceSample& other = samples[o];
                        if (other.piece < sample.piece + 2) continue;  // each pair once; neighbours share a joint
                        // The comparison is strict, so surfaces exactly the gap apart pass. The
                        // many sample pairs of two close pieces collapse into one string in the
                        // set.
                        if (glm::distance(sample.p, other.p) < gap) {
                            close.insert(std::to_string(sample.piece) + " and " + std::to_string(other.piece));
                        }
                    }
                }
            }
        }
    }
    return close;
}

// Everything a generated course must be, checked on the file as the game reads it.
void expectPlayable(const Course& course, std::size_t pieceCount, const std::string& label) {
    SCOPED_TRACE(label);
    // A failed ASSERT here leaves only this helper, so a caller looping over seeds goes on to the
    // next one. The counts come first because the later checks build on them.
    ASSERT_EQ(pieceCount, course.pieces.size());
    ASSERT_EQ(pieceCount - 1, course.rings.size()) << "a ring on every piece after the first";

    // Chained: each piece starts where the one before ends, facing its exit direction.
    for (std::size_t i = 1; i < course.pieces.size(); ++i) {
        const glm::mat4& before = course.pieces[i - 1].matrix;
        const pelk::PieceKindInfo& exit = pelk::pieceKindInfo(kindOf(course.pieces[i - 1]));
        // The translation is applied in the frame of the piece before, and only then comes the
        // turn about the vertical axis. Swapping the two would measure the exit offset along the
        // already turned axes and misplace every piece after a bend.
        const glm::mat4 expected =
            glm::rotate(glm::translate(before, glm::vec3(exit.exitX, exit.exitY, exit.exitZ)),
                        glm::radians(90.0f * exit.exitQuarterTurns), glm::vec3(0.0f, 1.0f, 0.0f));
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // Each piece is compared with the matrix written for the one just before it, so
                // rounding in the file does not add up along the chain.
                ASSERT_NEAR(expected[c][r], course.pieces[i].matrix[c][r], 1e-4f)
                    << "piece " << i << " (" << course.pieces[i].keyword << ") is not on the exit of piece " << i - 1;
            }
        }
    }

    // Within the lanes near the axes, inside the shadow light's box, above the ground.
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        const PieceKind kind = kindOf(course.pieces[i]);
        // Twenty-one points from entry to exit, both ends included. These limits hold for the
        // centre line only; the full width of the mesh is held to the wider box below.
        for (int s = 0; s <= 20; ++s) {
            const glm::vec3 p = place(course.pieces[i].matrix, pelk::pieceCentreLine(kind, s / 20.0));
            EXPECT_LE(std::abs(p.x), CourseGenerator::maxAbsX + 1e-4) << "piece " << i;
            EXPECT_LE(std::abs(p.z), CourseGenerator::maxAbsZ + 1e-4) << "piece " << i;
        }
        for (const glm::vec3& corner : collisionCorners(course.pieces[i].keyword)) {
            const glm::vec3 p = place(course.pieces[i].matrix, corner);
            ASSERT_TRUE(std::abs(p.x) < 50.0f && std::abs(p.z) < 50.0f && p.y > 0.0f)
                << "piece " << i << " reaches (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }

    // The restarted marble drops straight onto the first piece's floor.
    pelk::test::ShippedCourse placed;
    // The generated pieces are put into the shipped course's triangle form so that its
    // surfaceBelow can be asked about them. The index stored with each triangle is what comes back
    // in `under`.
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        const std::vector<glm::vec3>& corners = collisionCorners(course.pieces[i].keyword);
        const glm::mat4& m = course.pieces[i].matrix;
        for (std::size_t k = 0; k + 2 < corners.size(); k += 3) {
            placed.triangles.push_back({place(m, corners[k]), place(m, corners[k + 1]), place(m, corners[k + 2]),
                                        static_cast<int>(i)});
        }
    }
    float floor = 0.0f;
    int under = -1;
    ASSERT_TRUE(placed.surfaceBelow(restartPosition, 2.0f, floor, under)) << "no floor under the restart position";
    EXPECT_EQ(0, under);
    // With the restart height of 65.8 the floor must lie between 64.9 and 65.1.
    EXPECT_NEAR(restartPosition.y - 0.8f, floor, 0.1f);  // a drop of half a metre before the marble touches

    // Rings sit on the centre lines, in the order the pieces are raced.
    int lastPiece = 0;
    // Ring indices must rise strictly, starting above 0. With one ring fewer than there are
    // pieces, that leaves room for exactly one ring on each piece after the first.
    for (std::size_t r = 0; r < course.rings.size(); ++r) {
        const glm::vec3 ring(course.rings[r][3]);
        int onPiece = -1;
        for (std::size_t i = 0; i < course.pieces.size() && onPiece < 0; ++i) {
            for (int s = 0; s <= 1000; ++s) {
                const glm::vec3 centre =
                    place(course.pieces[i].matrix, pelk::pieceCentreLine(kindOf(course.pieces[i]), s / 1000.0));
                if (glm::distance(ring, centre + glm::vec3(0.0f, CourseGenerator::ringHeight, 0.0f)) < 0.02f) {
                    onPiece = static_cast<int>(i);
                    break;
                }
            }
        }
        ASSERT_GE(onPiece, 0) << "ring " << r << " is off every centre line";
        EXPECT_GT(onPiece, lastPiece) << "ring " << r;
        lastPiece = onPiece;
    }

    // Comparing with an empty set, and not just asking whether the result is empty, makes a
    // failure print the offending pairs.
    EXPECT_EQ(std::set<std::string>{}, closePieces(course, 0.5f)) << "pieces that pass through or too near each other";
}

// One layout straight from the generator, not raced by any prover. The result can be empty, so
// callers check it or rely on seeds known to give a course.
std::optional<GeneratedCourse> generate(std::uint64_t seed, int pieces, int candidate = 0) {
    return CourseGenerator(seed, pieces).candidate(candidate);
}

// Every seed's course is laid out as a player could race it, and the autopilot has won it.
TEST(CourseGenerator, TwentySeedsGivePlayableCoursesTheAutopilotWins) {
    // Without the meshes, the loops over collision corners would run zero times and their checks
    // would pass on nothing.
    ASSERT_FALSE(collisionCorners("ramp").empty()) << "run from the staged data tree";
    std::vector<double> times;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const CourseGenerator generator(seed, CourseGenerator::defaultPieces);
        const auto proven = pelk::coursegen::findProvenCourse(generator, pelk::coursegen::defaultCandidateLimit,
                                                              pelk::coursegen::autopilotProver(pelk::testConsole()));
        ASSERT_TRUE(proven.has_value()) << "seed " << seed << ": no candidate won";
        expectPlayable(parse(proven->course.toTrackText(proven->bestTime)), CourseGenerator::defaultPieces,
                       "seed " + std::to_string(seed));
        // The factor is written out here, so changing the generator's own constant fails this
        // test. A race of 30000 ms gives a best time of 39000 ms.
        EXPECT_DOUBLE_EQ(proven->bestTime, 1.3 * proven->raceTime);
        times.push_back(proven->raceTime);
        std::printf("seed %u: candidate %d, autopilot %.0f ms\n", static_cast<unsigned>(seed),
                    proven->course.candidate, proven->raceTime);
    }
    std::sort(times.begin(), times.end());
    // For 20 times the middle index is 10, the upper of the two middle values.
    std::printf("autopilot times over 20 seeds: %.0f to %.0f ms, median %.0f ms\n", times.front(), times.back(),
                times[times.size() / 2]);
}

// A course whose pieces were taken away cannot be won: the prover says so.
TEST(CourseProver, TheAutopilotProverRejectsACourseItCannotWin) {
    std::optional<GeneratedCourse> course = generate(3, CourseGenerator::minPieces);
    ASSERT_TRUE(course.has_value());
    // Winning the whole course first shows that the refusal below comes from the missing pieces
    // and not from a course that could never be won.
    ASSERT_TRUE(pelk::coursegen::autopilotProver(pelk::testConsole())(*course).has_value()) << "the whole course is won";
    course->pieces.resize(2);  // the rings further on hang in the air
    EXPECT_FALSE(pelk::coursegen::autopilotProver(pelk::testConsole())(*course).has_value());
}

// Only the layout is checked here; nothing races these courses. The best time of 1000.0 is
// arbitrary, as parse drops it.
TEST(CourseGenerator, LongestCoursesStayPlayable) {
    for (std::uint64_t seed : {77u, 4242u}) {
        const std::optional<GeneratedCourse> course = generate(seed, CourseGenerator::maxPieces);
        ASSERT_TRUE(course.has_value()) << "seed " << seed;
        expectPlayable(parse(course->toTrackText(1000.0)), CourseGenerator::maxPieces,
                       "seed " + std::to_string(seed) + ", 60 pieces");
    }
}

// The overlap check itself must see a piece laid through another.
TEST(CourseGenerator, OverlapCheckSeesCrossingAndStackedPieces) {
    Course course = parse(generate(5, CourseGenerator::minPieces)->toTrackText(1000.0));
    // The untouched course must report nothing, or the pairs found below could not be put down to
    // the added pieces.
    ASSERT_EQ(std::set<std::string>{}, closePieces(course, 0.5f));
    const glm::vec3 entry(course.pieces[0].matrix[3]);
    // Column 3 of a piece's matrix is its entry point and column 2 its local z axis, the direction
    // it runs in. The quarter turn below points the straight's own z axis along world x, and
    // starting it 4 back in x carries it across the middle.
    const glm::vec3 forward(course.pieces[0].matrix[2]);
    const glm::vec3 middle = entry + forward * 5.0f - glm::vec3(0.0f, 1.0f, 0.0f);
    // A straight across the middle of the first ramp, at its height.
    course.pieces.push_back({"straight", glm::rotate(glm::translate(glm::mat4(1.0f), middle - glm::vec3(4.0f, 0.0f, 0.0f)),
                                                     glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f))});
    // A copy of the first ramp two metres above it: the check keeps 1.5 m clear
    // over every upward face (floor, rail tops).
    pelk::TrackRecord stacked = course.pieces[0];
    stacked.matrix[3].y += 2.0f;
    course.pieces.push_back(stacked);
    const std::set<std::string> close = closePieces(course, 0.5f);
    // Both extra pieces were added at the end, the straight first, so they are the last two
    // indices and no neighbours of piece 0. Other pieces may be too close to them as well, so only
    // these two pairs are looked up.
    const std::string a = "0 and " + std::to_string(course.pieces.size() - 2);
    const std::string b = "0 and " + std::to_string(course.pieces.size() - 1);
    EXPECT_EQ(1u, close.count(a));
    EXPECT_EQ(1u, close.count(b));
}

TEST(CourseGenerator, SameSeedSameBytesOtherSeedsOtherCourses) {
    // The sets keep distinct texts only, so their sizes count how many different courses the 20
    // seeds gave. The same best time goes into each text, so it cannot be what makes two differ.
    std::set<std::string> texts, longTexts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const std::string once = generate(seed, 20)->toTrackText(1000.0);
        EXPECT_EQ(once, generate(seed, 20)->toTrackText(1000.0)) << "seed " << seed;
        texts.insert(once);
        longTexts.insert(generate(seed, CourseGenerator::maxPieces)->toTrackText(1000.0));
    }
    // Short courses have few layouts that keep the rules, so a repeat now and
    // then is expected; long ones have so many that none should repeat.
    EXPECT_GE(texts.size(), 15u) << "seeds hardly change the course";
    EXPECT_EQ(20u, longTexts.size()) << "two seeds gave the same 60-piece course";
    EXPECT_NE(generate(1, 20, 0)->toTrackText(1000.0), generate(1, 20, 1)->toTrackText(1000.0))
        << "the next candidate must be another course";
    // Seeds beyond 32 bits count in full.
    EXPECT_NE(generate(1, 20)->toTrackText(1000.0), generate(1 + (1ull << 32), 20)->toTrackText(1000.0));
}

TEST(CourseProver, KeepsTheFirstProvenCandidateAndAParAboveItsTime) {
    const CourseGenerator generator(9, 12);
    std::vector<int> asked;
    // A prover that races nothing: it notes which candidates it is asked about, refuses 0 to 2 and
    // wins from 3 on with a fixed time, so the search is tested apart from the autopilot.
    const auto prover = [&](const GeneratedCourse& c) -> std::optional<double> {
        asked.push_back(c.candidate);
        if (c.candidate < 3) return std::nullopt;
        return 20000.0;
    };
    const auto proven = pelk::coursegen::findProvenCourse(generator, 10, prover);
    ASSERT_TRUE(proven.has_value());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), asked);
    EXPECT_EQ(3, proven->course.candidate);
    // Three refused candidates plus the winner. The best time that follows is 1.3 times 20000 ms.
    EXPECT_EQ(4, proven->candidatesTried);
    EXPECT_DOUBLE_EQ(26000.0, proven->bestTime);
    // Making candidate 3 again gives the same text, so a course can be recovered from its seed,
    // piece count and candidate number.
    EXPECT_EQ(generator.candidate(3)->toTrackText(1.0), proven->course.toTrackText(1.0));

    asked.clear();
    const auto never = [&](const GeneratedCourse& c) -> std::optional<double> {
        asked.push_back(c.candidate);
        return std::nullopt;
    };
    EXPECT_FALSE(pelk::coursegen::findProvenCourse(generator, 5, never).has_value());
    EXPECT_EQ(5u, asked.size()) << "the search stops at its bound";

    // A worker asked to stop makes no more candidates: quitting the game early does not
    // wait for the rest of the search.
    asked.clear();
    // The flag goes up inside the prover, on the same thread, so the test does not depend on
    // timing. Candidate 0 is refused with the flag already set, and candidate 1 is not asked for
    // although the limit is 10.
    std::atomic<bool> stop{false};
    const auto stopsAfterOne = [&](const GeneratedCourse& c) -> std::optional<double> {
        asked.push_back(c.candidate);
        stop = true;
        return std::nullopt;
    };
    EXPECT_FALSE(pelk::coursegen::findProvenCourse(generator, 10, stopsAfterOne, &stop).has_value());
    EXPECT_EQ((std::vector<int>{0}), asked);
}

// Runs the real command-line program. Each test gets a fresh temporary folder as the program's
// working folder, removed again afterwards.
class CourseGenProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zorvel-coursegen-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(nullptr, made);
        // Set only once the folder exists; while it is empty, TearDown removes nothing.
        dir = made;
        // The program races on the game's piece meshes in its working folder.
        std::filesystem::create_directory_symlink(std::string(ZORVEL_STAGE_DIR) + "/PELK_Zorvel", dir + "/PELK_Zorvel");
    }
    void TearDown() override {
        if (!dir.empty()) pelk::test::removeTree(dir);
    }
    // The arguments are taken by value because the program's path is put in front of them.
    // Relative output paths land in dir, the folder the program is run in.
    pelk::test::ProcessResult run(std::vector<std::string> args) {
        args.insert(args.begin(), ZORVEL_COURSEGEN);
        return pelk::test::runProcess(args, dir, 60.0);
    }
    std::string dir;
};

TEST_F(CourseGenProgram, WritesTheSameFileForTheSameSeedAtBothPieceLimits) {
    for (int pieces : {CourseGenerator::minPieces, CourseGenerator::maxPieces}) {
        SCOPED_TRACE("pieces " + std::to_string(pieces));
        const std::string first = dir + "/first.track", second = dir + "/second.track";
        const auto a = run({"--seed", "1234", "--pieces", std::to_string(pieces), "--out", first});
        ASSERT_EQ(0, a.exitCode) << a.output;
        EXPECT_NE(std::string::npos, a.output.find("seed 1234")) << a.output;
        EXPECT_NE(std::string::npos, a.output.find("pieces " + std::to_string(pieces))) << a.output;
        // The same options in another order, so this run also shows that their order does not
        // matter.
        const auto b = run({"--out", second, "--pieces", std::to_string(pieces), "--seed", "1234"});
        ASSERT_EQ(0, b.exitCode) << b.output;
        const std::string text = readFile(first);
        EXPECT_EQ(text, readFile(second));
        expectPlayable(parse(text), static_cast<std::size_t>(pieces), "program output");
        TrackFileData data;
        pelk::parseTrack(text, data);
        const std::size_t at = a.output.find("autopilot time ");
        ASSERT_NE(std::string::npos, at) << a.output;
        // 15 is the length of "autopilot time ", so the number is read from just behind it, and
        // atof stops at the first character that is not part of it.
        const double raceTime = std::atof(a.output.c_str() + at + 15);
        // Half a second a piece is the lower bound: 60 pieces must take more than 30000 ms.
        EXPECT_GT(raceTime, 1000.0 * pieces * 0.5) << "a race of about a second a piece";
        EXPECT_NEAR(pelk::coursegen::bestTimeFactor * raceTime, data.bestTime, 1.0);
    }
}

TEST_F(CourseGenProgram, DefaultsToTwentyPieces) {
    const auto result = run({"--seed", "5", "--out", "course.track"});
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_EQ(static_cast<std::size_t>(CourseGenerator::defaultPieces), parse(readFile(dir + "/course.track")).pieces.size());
}

// Exit code 2 means the options were refused, while 1 is kept for output that cannot be written.
// The piece counts 7 and 61 lie just outside the accepted range, and 18446744073709551616 is 2^64,
// one more than a 64-bit seed can hold. "20x" shows that a leading number is not enough.
TEST_F(CourseGenProgram, BadOptionsPrintUsageAndExitWithTwo) {
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"no options", {}},
        {"missing --out", {"--seed", "1"}},
        {"missing --seed", {"--out", "x.track"}},
        {"non-numeric seed", {"--seed", "abc", "--out", "x.track"}},
        {"negative seed", {"--seed", "-1", "--out", "x.track"}},
        {"seed beyond 64 bits", {"--seed", "18446744073709551616", "--out", "x.track"}},
        {"pieces 7", {"--seed", "1", "--pieces", "7", "--out", "x.track"}},
        {"pieces 61", {"--seed", "1", "--pieces", "61", "--out", "x.track"}},
        {"pieces not a number", {"--seed", "1", "--pieces", "20x", "--out", "x.track"}},
        {"unknown flag", {"--seed", "1", "--out", "x.track", "--fast"}},
        {"flag without value", {"--seed", "1", "--out"}},
        {"seed twice", {"--seed", "1", "--seed", "2", "--out", "x.track"}},
    };
    for (const auto& c : cases) {
        const auto result = run(c.args);
        EXPECT_EQ(2, result.exitCode) << c.what << "\n" << result.output;
        EXPECT_NE(std::string::npos, result.output.find("usage: zorvel-coursegen")) << c.what << "\n" << result.output;
        // A refused command line must leave no file behind, even where its --out was fine.
        EXPECT_FALSE(std::filesystem::exists(dir + "/x.track")) << c.what;
    }
}

// As root a rename would turn a device node into a file: it is refused with the reason,
// on standard error, and the node stays what it was; a link is never written through.
TEST_F(CourseGenProgram, OutputThatIsNotARegularFileIsRefused) {
    ASSERT_EQ(geteuid(), 0u) << "making device nodes needs root (CI runs as root)";
    ASSERT_EQ(mknod((dir + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    // Opening a FIFO for writing blocks until something reads from it, so a program that tried to
    // write here would hang instead of failing.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0666), 0);
    // The target is relative to the link's own folder, and the expected message repeats it just as
    // it is stored: "a link to fifo".
    ASSERT_EQ(symlink("fifo", (dir + "/linked.track").c_str()), 0);
    const struct {
        const char* out;
        const char* why;
        const char* node;
        mode_t type;
    } cases[] = {
        {"full", "it is a character device, not a regular file", "full", S_IFCHR},
        {"linked.track", "it is a link to fifo (a FIFO), not a regular file", "fifo", S_IFIFO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const auto result = run({"--seed", "1", "--pieces", "8", "--out", dir + "/" + c.out});
        EXPECT_EQ(1, result.exitCode) << result.output;
        EXPECT_NE(std::string::npos, result.output.find("zorvel-coursegen: cannot write " + dir + "/" + c.out + ": "))
            << result.output;
        EXPECT_NE(std::string::npos, result.output.find(c.why)) << result.output;
        EXPECT_EQ(std::string::npos, result.output.find("wrote")) << result.output;
        struct stat info {};
        // lstat does not follow links, so a node replaced by a link would be noticed too. For the
        // linked case the node looked at is the FIFO behind the link.
        ASSERT_EQ(lstat((dir + "/" + c.node).c_str(), &info), 0);
        // Only the type bits are compared, as the permission bits also depend on the umask.
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
    }
}

// The options are valid, so this is a failure to write and not a usage error: the missing parent
// folders are not created, and the system's reason must reach the output.
TEST_F(CourseGenProgram, UnwritableOutputFailsWithOne) {
    const auto result = run({"--seed", "1", "--out", dir + "/no/such/folder/x.track"});
    EXPECT_EQ(1, result.exitCode) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("cannot write")) << result.output;
    EXPECT_NE(std::string::npos, result.output.find("No such file or directory")) << result.output;
}

}  // namespace
