/*
 * Tests vertex welding, sequential indexing and tangent frames on corners built in memory. Two
 * plain reference versions stand beside the code under test: a linear first-match welder, which
 * the hashed one must equal bit for bit, and the usual tangent formulas, which must be matched
 * exactly wherever their result is usable. Random meshes come from fixed seeds and are steered
 * towards the welding tolerance and the grid's cell walls, where a hash is likeliest to miss a
 * match. Size limits, refusals and appending to filled outputs have tests of their own.
 */
#include "scene/MeshToolkit.h"
#include "scene/SceneObject.h"
#include "platform/CollectingLog.h"
#include "scene/PlainObject.h"
#include "scene/WeldGrid.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace pelk::scene {
namespace {

using scene::PlainObject;

using Vec3s = std::vector<glm::vec3>;
using Vec2s = std::vector<glm::vec2>;
using Indices = std::vector<std::uint16_t>;

// Unindexed corners with their frames, and the welded result.
struct Corners {
    // Parallel arrays: entry i of all five describes corner i, and filling them through add()
    // keeps their lengths equal. add() takes its values by copy, so a caller may pass elements of
    // the same arrays while they grow.
    Vec3s positions, normals, tangents, bitangents;
    Vec2s uvs;
    void add(glm::vec3 p, glm::vec2 uv, glm::vec3 n, glm::vec3 t = glm::vec3(0), glm::vec3 b = glm::vec3(0)) {
        positions.push_back(p);
        uvs.push_back(uv);
        normals.push_back(n);
        tangents.push_back(t);
        bitangents.push_back(b);
    }
};

// indices has one entry per corner; the other five arrays run in parallel with one entry per
// vertex.
struct Welded {
    Indices indices;
    Vec3s positions, normals, tangents, bitangents;
    Vec2s uvs;
    // Bit for bit, so NaN coordinates compare equal to themselves.
    bool operator==(const Welded& o) const {
        return indices == o.indices && sameBits(positions, o.positions) && sameBits(uvs, o.uvs) &&
               sameBits(normals, o.normals) && sameBits(tangents, o.tangents) && sameBits(bitangents, o.bitangents);
    }
    template <typename T>
    static bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
        // Comparing the sizes first keeps memcmp() inside both buffers, and empty arrays are
        // passed over because data() may then be null. Comparing bytes relies on the elements
        // being floats without padding.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
    }
};

// Positions, uvs and normals decide whether two corners match; tangents and bitangents are only
// carried along and summed.
bool weld(const Corners& in, Welded& out, platform::Log& log) {
    return buildWeldedIndex(in.positions, in.uvs, in.normals, in.tangents, in.bitangents, out.indices, out.positions,
                            out.uvs, out.normals, out.tangents, out.bitangents, log);
}

bool weld(const Corners& in, Welded& out) {
    platform::CollectingLog unread;
    return weld(in, out, unread);
}

// The plain first-match rule, one linear scan per corner.
void weldLinearly(const Corners& in, Welded& out) {
    // Corner order matters, as nearness is not transitive. Corners at x = 0, 0.009 and 0.018 give
    // two vertices, because the third is compared with the kept 0 and not with the 0.009 that was
    // welded into it. With 0.009 first, all three would weld into one.
    for (std::size_t i = 0; i < in.positions.size(); ++i) {
        std::uint16_t j = 0;
        if (findMatchingVertex(in.positions[i], in.uvs[i], in.normals[i], out.positions, out.uvs, out.normals, j)) {
            out.indices.push_back(j);
            // Summed in corner order, which the bit-for-bit comparison depends on: float sums can
            // round differently in another order.
            out.tangents[j] += in.tangents[i];
            out.bitangents[j] += in.bitangents[i];
        } else {
            out.positions.push_back(in.positions[i]);
            out.uvs.push_back(in.uvs[i]);
            out.normals.push_back(in.normals[i]);
            out.tangents.push_back(in.tangents[i]);
            out.bitangents.push_back(in.bitangents[i]);
            // The cast holds for up to 65536 vertices; the tests pass at most 4000 + 120 corners
            // through here.
            out.indices.push_back(static_cast<std::uint16_t>(out.positions.size() - 1));
        }
    }
}

// The table fits a strict |a - b| < 0.01f: inf - inf is NaN, and NaN fails the comparison, so
// neither NaN nor infinity equals itself, while 1e30f - 1e30f is 0. nextafter() gives the largest
// float below the limit.
TEST(MeshToolkit, NearlyEqualIsStrictlyWithinOneHundredth) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float a, b;
        bool equal;
    };
    for (const Case& c : {Case{0, 0, true}, Case{0, 0.009f, true}, Case{0, -0.009f, true}, Case{0, 0.0099f, true},
                          Case{0, 0.01f, false}, Case{0.01f, 0, false}, Case{0, std::nextafter(0.01f, 0.0f), true},
                          Case{5, 5.02f, false}, Case{-3, -3.0f - 0.009f, true}, Case{nan, nan, false},
                          Case{inf, inf, false}, Case{1e30f, 1e30f, true}}) {
        EXPECT_EQ(nearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

// Each of the eight compared components: 0.009 apart welds, 0.01 apart does
// not. Everything sits at 0 so the offsets are exact differences (1.01f - 1 is
// below 0.01f in floats).
TEST(MeshToolkit, WeldToleranceBoundaryOnEveryComponent) {
    const glm::vec3 n(0, 0, 0);
    for (int component = 0; component < 8; ++component) {
        for (float offset : {0.009f, -0.009f, 0.01f, -0.01f, 0.5f}) {
            SCOPED_TRACE("component " + std::to_string(component) + " offset " + std::to_string(offset));
            glm::vec3 p(0), nn = n;
            glm::vec2 uv(0);
            // Components 0 to 2 are the position, 3 and 4 the uv, 5 to 7 the normal: component 4
            // moves uv[1] and component 7 moves nn[2].
            if (component < 3) p[component] += offset;
            else if (component < 5) uv[component - 3] += offset;
            else nn[component - 5] += offset;
            Corners in;
            in.add(glm::vec3(0), glm::vec2(0), n);
            in.add(p, uv, nn);
            Welded out;
            ASSERT_TRUE(weld(in, out));
            const bool welds = std::fabs(offset) < 0.01f;
            EXPECT_EQ(out.positions.size(), welds ? 1u : 2u);
            EXPECT_EQ(out.indices, welds ? (Indices{0, 0}) : (Indices{0, 1}));
        }
    }
}

// Position and uv agree, so the normal alone keeps the second corner apart. The third must still
// find vertex 0 behind it.
TEST(MeshToolkit, HardEdgesStaySeparate) {
    Corners in;
    in.add({1, 1, 1}, {0.5f, 0.5f}, {0, 0, 1});
    in.add({1, 1, 1}, {0.5f, 0.5f}, {1, 0, 0});
    in.add({1, 1, 1}, {0.5f, 0.5f}, {0, 0, 1});
    Welded out;
    ASSERT_TRUE(weld(in, out));
    EXPECT_EQ(out.positions.size(), 2u);
    EXPECT_EQ(out.indices, (Indices{0, 1, 0}));
}

// The tangents add up to (1, 1, 1), of length about 1.73, so the sum is left unnormalised. The
// positions differ by 0.005 so that an averaged or overwritten position would show.
TEST(MeshToolkit, WeldedFramesAreSummedAndTheFirstCornerKept) {
    Corners in;
    in.add({0, 0, 0}, {0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    in.add({0.005f, 0, 0}, {0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 2});
    in.add({0, 0.005f, 0}, {0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0});
    Welded out;
    ASSERT_TRUE(weld(in, out));
    EXPECT_EQ(out.indices, (Indices{0, 0, 0}));
    EXPECT_EQ(out.positions, Vec3s{glm::vec3(0, 0, 0)});
    EXPECT_EQ(out.tangents, Vec3s{glm::vec3(1, 1, 1)});
    EXPECT_EQ(out.bitangents, Vec3s{glm::vec3(1, 1, 2)});
    EXPECT_GT(glm::length(out.tangents[0]), 1.0f);
}

// A vertex already held is a candidate like the others: the corner at (2, 2, 2) welds into it and
// raises its tangent from 1 to 2, while (5, 5, 5) becomes vertex 1. The held index 7 names no
// vertex here and must simply be kept.
TEST(MeshToolkit, WeldAppendsAndMatchesWhatTheOutputsAlreadyHold) {
    Welded out;
    out.indices = {7};
    out.positions = {{2, 2, 2}};
    out.uvs = {{0, 0}};
    out.normals = {{0, 1, 0}};
    out.tangents = {{1, 0, 0}};
    out.bitangents = {{0, 0, 1}};
    Corners in;
    in.add({5, 5, 5}, {0, 0}, {0, 1, 0}, {1, 0, 0});
    in.add({2, 2, 2}, {0, 0}, {0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(weld(in, out));
    EXPECT_EQ(out.indices, (Indices{7, 1, 0}));
    EXPECT_EQ(out.tangents, (Vec3s{{2, 0, 0}, {1, 0, 0}}));
}

// Coordinates that land on and around the tolerance and on the hash grid's
// cell walls (multiples of 0.01 and of 1/99), plus some that never match.
float boundaryCoordinate(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> k(-40, 40);
    switch (pick(rng)) {
    case 0:
    case 1:
        return static_cast<float>(k(rng)) * 0.01f;
    case 2:
    case 3:
        return static_cast<float>(k(rng)) / 99.0f;
    case 4:
        return static_cast<float>(k(rng)) * 0.005f;
    case 5:
        return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
    case 6:
        // Near 1000, floats lie about 0.00006 apart, so an offset of 0.01 added later is rounded
        // and may land on either side of the tolerance.
        return std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng);
    default:
        // Three draws in ten end here. The remainder takes the sign of k, which gives whole
        // numbers from -3 to 3, few enough for separate bases to share a coordinate.
        return static_cast<float>(k(rng) % 4);
    }
}

float nearOffset(std::mt19937& rng) {
    // Steps just inside, on and just outside 0.01, and again near twice that. The draw below runs
    // over indices 0 to 11 and must follow the length of this list.
    static const float offsets[] = {0.0f,     0.0f,    0.009f, 0.0099f, 0.01f, std::nextafter(0.01f, 0.0f),
                                    0.0101f, 0.011f, 0.005f, 0.0199f, 0.02f, 0.001f};
    const float o = offsets[std::uniform_int_distribution<int>(0, 11)(rng)];
    return std::uniform_int_distribution<int>(0, 1)(rng) ? o : -o;
}

Corners randomMesh(unsigned seed, std::size_t cornerCount) {
    // The order of the draws fixes the mesh. mt19937 gives the same numbers everywhere, but the
    // distributions may differ between standard libraries, so a seed repeats its mesh only with
    // the same library.
    std::mt19937 rng(seed);
    const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 3e38f, 1e-40f};
    struct Base {
        glm::vec3 p;
        glm::vec2 uv;
        glm::vec3 n;
    };
    // On average six corners fall to a base: 4000 corners share 666. cornerCount must be at least
    // 6, or there is no base to pick from.
    std::vector<Base> bases(cornerCount / 6);
    for (Base& b : bases) {
        b.p = {boundaryCoordinate(rng), boundaryCoordinate(rng), boundaryCoordinate(rng)};
        b.uv = {static_cast<float>(rng() % 3) * 0.5f, static_cast<float>(rng() % 3) * 0.5f};
        b.n = glm::vec3(0);
        b.n[rng() % 3] = (rng() % 2) ? 1.0f : -1.0f;
        // About one base in 50 gets a coordinate that is not finite, huge or denormal. A corner
        // with NaN or infinity matches nothing, not even its own copy, so each such corner becomes
        // a new vertex.
        if (rng() % 50 == 0) b.p[rng() % 3] = special[rng() % 7];
    }
    std::uniform_real_distribution<float> frame(-1.0f, 1.0f);
    Corners in;
    for (std::size_t i = 0; i < cornerCount; ++i) {
        const Base& b = bases[rng() % bases.size()];
        glm::vec3 p = b.p, n = b.n;
        glm::vec2 uv = b.uv;
        // Mostly nudge the position, sometimes the uv or normal, sometimes several steps to make chains.
        const int nudges = static_cast<int>(rng() % 4);
        for (int k = 0; k < nudges; ++k) {
            const unsigned which = rng() % 10;
            // Of the ten values, 0 to 6 move the position, 7 the uv, 8 and 9 the normal. Up to
            // three nudges can add up, so two corners of one base may lie too far apart to weld
            // and yet both be near a third.
            if (which < 7) p[which % 3] += nearOffset(rng);
            else if (which < 8) uv[rng() % 2] += nearOffset(rng);
            else n[rng() % 3] += nearOffset(rng);
        }
        in.add(p, uv, n, {frame(rng), frame(rng), frame(rng)}, {frame(rng), frame(rng), frame(rng)});
    }
    return in;
}

// The hashed welder must agree bit for bit with the linear first-match rule.
TEST(MeshToolkit, HashedWeldEqualsLinearFirstMatch) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Corners in = randomMesh(seed, 4000);
        Welded expected, actual;
        if (seed % 2 == 0) {
            // Start from outputs that already hold vertices, some of them matches.
            const Corners earlier = randomMesh(seed + 100, 120);
            // Both runs start from the same filled result, built by the plain rule, so a
            // difference can only come from the second weld.
            weldLinearly(earlier, expected);
            actual = expected;
        }
        weldLinearly(in, expected);
        ASSERT_TRUE(weld(in, actual));
        ASSERT_EQ(actual.positions.size(), expected.positions.size());
        EXPECT_TRUE(actual == expected);
        // The mesh must really exercise welding, not just copy corners.
        EXPECT_LT(expected.positions.size(), in.positions.size() * 9 / 10);
        // With 4000 corners the count must lie between 400 and 3600, so a mesh that collapses into
        // a few vertices fails too.
        EXPECT_GT(expected.positions.size(), in.positions.size() / 10);
    }
}

// Sized for one vertex, filled with thousands in separate cells: the table
// must grow and still find each, and the reach must span cell walls.
TEST(MeshToolkit, WeldGridGrowsAndReachesAcrossCellWalls) {
    // The regular points are at least 0.3 apart, so a query within the tolerance has a single
    // match, and the lowest match must be the point itself.
    WeldGrid grid(1);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 3000; ++i) points.emplace_back(static_cast<float>(i % 60) * 0.3f, static_cast<float>(i / 60), -7.0f);
    points.emplace_back(1e30f, -3e38f, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) grid.insert(points[i], static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Just inside the tolerance on all three axes at once, so a query can fall into a diagonal
        // neighbour of its point's cell. At 1e30 the offset is lost to rounding and that
        // coordinate does not move.
        const glm::vec3 q = points[i] + glm::vec3(0.0099f, -0.0099f, 0.0099f);
        const std::uint32_t found = grid.lowestMatch(q, [&](std::uint32_t j) {
            return nearlyEqual(q.x, points[j].x) && nearlyEqual(q.y, points[j].y) && nearlyEqual(q.z, points[j].z);
        });
        ASSERT_EQ(found, i);
    }
    // The predicate accepts anything, so finding none means that the grid itself offers no
    // candidate for a NaN position.
    EXPECT_EQ(grid.lowestMatch(glm::vec3(NAN, 0, 0), [](std::uint32_t) { return true; }), WeldGrid::kNone);
}

// Distinct positions on a 0.02 grid.
Corners distinctCorners(std::size_t count) {
    // Neighbours are twice the tolerance apart, so no two corners weld. A row holds 256: corner
    // 255 is at (5.1, 0) and corner 256 at (0, 0.02).
    Corners in;
    for (std::size_t i = 0; i < count; ++i) {
        in.add({static_cast<float>(i % 256) * 0.02f, static_cast<float>(i / 256) * 0.02f, 0}, {0, 0}, {0, 1, 0});
    }
    return in;
}

// The limit is on vertices, as a 16-bit index reaches from 0 to 65535. 68536 corners with 3000
// repeats among them are accepted, 65537 distinct ones are not, and 65536 are too many once the
// output already holds one.
TEST(MeshToolkit, WeldRefusesMoreThan65536Vertices) {
    struct Case {
        std::size_t distinct, duplicates, existing;
        bool accepted;
    };
    for (const Case& c : {Case{65536, 0, 0, true}, Case{65536, 3000, 0, true}, Case{65537, 0, 0, false},
                          Case{65536, 0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.distinct) + " distinct, " + std::to_string(c.existing) + " existing");
        Corners in = distinctCorners(c.distinct);
        for (std::size_t i = 0; i < c.duplicates; ++i) {
            // Repeats corners 0, 7, 14 and so on up to 2999 * 7 = 20993, the vertex that the last
            // index must name below.
            in.add(in.positions[i * 7], in.uvs[i * 7], in.normals[i * 7]);
        }
        Welded out;
        for (std::size_t i = 0; i < c.existing; ++i) {
            out.indices.push_back(0);
            // Away from the distinct corners, so it takes up a vertex without absorbing one of
            // them.
            out.positions.push_back({-5, -5, -5});
            out.uvs.push_back({0, 0});
            out.normals.push_back({0, 1, 0});
            out.tangents.push_back({0, 0, 0});
            out.bitangents.push_back({0, 0, 0});
        }
        const Welded before = out;
        platform::CollectingLog capture;
        ASSERT_EQ(weld(in, out, capture), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out.positions.size(), 65536u);
            EXPECT_EQ(out.indices.size(), in.positions.size());
            EXPECT_EQ(out.indices[65535], 65535);
            if (c.duplicates > 0) {
                EXPECT_EQ(out.indices.back(), static_cast<std::uint16_t>((c.duplicates - 1) * 7));
            }
            EXPECT_EQ(capture.text(), "");
        } else {
            EXPECT_TRUE(out == before);
            EXPECT_NE(capture.text().find("65536"), std::string::npos) << capture.text();
        }
    }
}

// The limit here counts corners, since nothing is shared: 65537 corners would need as many
// indices, even if some were equal. The test reads a refusal from the empty outputs and the log.
TEST(MeshToolkit, SequentialIndexCopiesAndRefusesMoreThan65536Corners) {
    PlainObject object;
    for (std::size_t count : {std::size_t{3}, std::size_t{65536}, std::size_t{65537}}) {
        SCOPED_TRACE(count);
        const Corners in = distinctCorners(count);
        Indices indices;
        Vec3s positions, normals;
        Vec2s uvs;
        platform::CollectingLog capture;
        object.buildSequentialIndex(in.positions, in.uvs, in.normals, indices, positions, uvs, normals, capture);
        if (count <= 65536) {
            ASSERT_EQ(indices.size(), count);
            for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(indices[i], i);
            EXPECT_EQ(positions, in.positions);
            EXPECT_EQ(uvs, in.uvs);
            EXPECT_EQ(normals, in.normals);
        } else {
            EXPECT_TRUE(indices.empty());
            EXPECT_TRUE(positions.empty());
            EXPECT_NE(capture.text().find("65536"), std::string::npos) << capture.text();
        }
    }
}

struct Triangle {
    glm::vec3 p[3];
    glm::vec2 uv[3];
    glm::vec3 n;
};

void frames(const Triangle& tri, Vec3s& tangents, Vec3s& bitangents) {
    const Vec3s positions{tri.p[0], tri.p[1], tri.p[2]};
    const Vec2s uvs{tri.uv[0], tri.uv[1], tri.uv[2]};
    const Vec3s normals{tri.n, tri.n, tri.n};
    platform::CollectingLog unread;
    buildTangentFrames(positions, uvs, normals, tangents, bitangents, unread);
}

const glm::vec3 kOrigin(0, 0, 0), kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

TEST(MeshToolkit, TangentIsProjectedAndNormalisedBitangentLeftAlone) {
    Vec3s tangents{{9, 9, 9}}, bitangents{{9, 9, 9}};  // appended to, never overwritten
    // The uv scale makes the raw tangent (0.5, 0, 0) and the bitangent (0, 2, 0).
    frames({{kOrigin, kX, kY}, {{0, 0}, {2, 0}, {0, 0.5f}}, kZ}, tangents, bitangents);
    ASSERT_EQ(tangents.size(), 4u);
    ASSERT_EQ(bitangents.size(), 4u);
    EXPECT_EQ(tangents[0], glm::vec3(9, 9, 9));
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(tangents[i], kX);
        EXPECT_EQ(bitangents[i], glm::vec3(0, 2, 0));
    }

    // A tilted normal: the tangent loses its component along it.
    tangents.clear();
    bitangents.clear();
    // With n = (h, 0, h) and the raw tangent (1, 0, 0), n . t is h, so the projection is (0.5, 0,
    // -0.5), which normalises to (h, 0, -h).
    frames({{kOrigin, kX, kY}, {{0, 0}, {1, 0}, {0, 1}}, glm::normalize(glm::vec3(1, 0, 1))}, tangents, bitangents);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(tangents[0].x, h, 1e-6f);
    EXPECT_NEAR(tangents[0].y, 0, 1e-6f);
    EXPECT_NEAR(tangents[0].z, -h, 1e-6f);
    EXPECT_EQ(bitangents[0], kY);
}

TEST(MeshToolkit, TangentFollowsTheBitangentsHandedness) {
    Vec3s tangents, bitangents;
    frames({{kOrigin, kX, kY}, {{0, 0}, {1, 0}, {0, 1}}, kZ}, tangents, bitangents);
    EXPECT_EQ(tangents[0], kX);
    EXPECT_EQ(bitangents[0], kY);
    // Mirrored v: the bitangent turns round, cross(n, t) . b < 0 and the tangent is negated.
    tangents.clear();
    bitangents.clear();
    // The uv determinant is -1: the raw tangent stays (1, 0, 0) but the bitangent becomes (0, -1,
    // 0). cross(kZ, kX) is kY, and its dot product with that is -1.
    frames({{kOrigin, kX, kY}, {{0, 0}, {1, 0}, {0, -1}}, kZ}, tangents, bitangents);
    EXPECT_EQ(bitangents[0], -kY);
    EXPECT_EQ(tangents[0], -kX);
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The frame of one triangle exactly as the plain formulas give it (all corners alike).
void plainFrame(const Triangle& tri, glm::vec3& t, glm::vec3& b) {
    const glm::vec3 deltaPos1 = tri.p[1] - tri.p[0], deltaPos2 = tri.p[2] - tri.p[0];
    const glm::vec2 deltaUv1 = tri.uv[1] - tri.uv[0], deltaUv2 = tri.uv[2] - tri.uv[0];
    // A zero determinant makes r infinite, and t and b are then not finite, which the test takes
    // as the sign that they must be replaced.
    const float r = 1.0f / (deltaUv1.x * deltaUv2.y - deltaUv1.y * deltaUv2.x);
    t = (deltaPos1 * deltaUv2.y - deltaPos2 * deltaUv1.y) * r;
    b = (deltaPos2 * deltaUv1.x - deltaPos1 * deltaUv2.x) * r;
    const glm::vec3 projected = t - tri.n * glm::dot(tri.n, t);
    // A zero projection makes 1 / length infinite and t NaN, while an overflowing square makes it
    // 0 and t zero. The result is compared by exact equality, so even writing the scaling below as
    // a division could change the last bit.
    const float length =
        std::sqrt(projected.x * projected.x + projected.y * projected.y + projected.z * projected.z);
    t = projected * (1.0f / length);
    if (glm::dot(glm::cross(tri.n, t), b) < 0.0f) t = -t;
}

// Whatever the plain formulas give stays when it is finite (a zero bitangent, a
// tangent that is mostly along the normal, rounding noise included); only what
// is not finite, or a tangent of length zero, is replaced: by a finite unit tangent
// perpendicular to the normal and a frame that stays right-handed.
TEST(MeshToolkit, TangentFramesKeepEveryFiniteResultAndMendOnlyTheRest) {
    struct Case {
        const char* name;
        Triangle tri;
    };
    // The first two cases keep their plain tangent. In HugePositions 1e30 squared overflows and
    // the plain tangent comes out as zero; in TinyPositions 1e-30 squared underflows to 0 and the
    // tangent is not finite. In DeterminantUnderflowsToHugeR, 1 / 1e-40 is beyond the float range.
    const Case cases[] = {
        {"ZeroBitangent", {{kOrigin, kX, kX}, {{0, 0}, {1, 0}, {1, 1}}, kZ}},
        {"TangentMostlyAlongTheNormal", {{kOrigin, {1e-5f, 0, 1}, kY}, {{0, 0}, {1, 0}, {0, 1}}, kZ}},
        {"TangentAgainstTiltedNormal", {{kOrigin, {2, 0, 2}, kY}, {{0, 0}, {1, 0}, {0, 1}}, glm::normalize(glm::vec3(1, 0, 1))}},
        {"SameUvEverywhere", {{kOrigin, kX, kY}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, kZ}},
        {"CollinearUvs", {{kOrigin, kX, kY}, {{0, 0}, {1, 1}, {2, 2}}, kZ}},
        {"TangentAlongNormal", {{kOrigin, kX, kY}, {{0, 0}, {1, 0}, {0, 1}}, kX}},
        {"ZeroNormalCollinearUvs", {{kOrigin, kX, kY}, {{0, 0}, {0, 0}, {1, 0}}, kOrigin}},
        {"AllPositionsEqual", {{kX, kX, kX}, {{0, 0}, {1, 0}, {0, 1}}, kZ}},
        {"DeterminantUnderflowsToHugeR", {{kOrigin, kX, kY}, {{0, 0}, {1e-20f, 0}, {0, 1e-20f}}, kZ}},
        {"HugePositions", {{kOrigin, {1e30f, 0, 0}, {0, 1e30f, 0}}, {{0, 0}, {1, 0}, {0, 1}}, kZ}},
        {"TinyPositions", {{kOrigin, {1e-30f, 0, 0}, {0, 1e-30f, 0}}, {{0, 0}, {1, 0}, {0, 1}}, kZ}},
    };
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3s tangents, bitangents;
        frames(c.tri, tangents, bitangents);
        ASSERT_EQ(tangents.size(), 3u);
        ASSERT_EQ(bitangents.size(), 3u);
        glm::vec3 plainT, plainB;
        plainFrame(c.tri, plainT, plainB);
        // Zero is ruled out besides the non-finite values, because an overflowing length gives a
        // tangent that is finite but has no direction.
        const bool tangentStands = finite(plainT) && plainT != glm::vec3(0.0f);
        kept += tangentStands;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(finite(tangents[i])) << tangents[i].x << " " << tangents[i].y << " " << tangents[i].z;
            ASSERT_TRUE(finite(bitangents[i]));
            // Judged apart from the tangent: in TangentAlongNormal the bitangent (0, 1, 0) stands
            // while the tangent has to be replaced.
            if (finite(plainB)) {
                EXPECT_EQ(bitangents[i], plainB);
            }
            if (tangentStands) {
                EXPECT_EQ(tangents[i], plainT);
                continue;
            }
            EXPECT_NEAR(glm::length(tangents[i]), 1.0f, 1e-5f);
            // A zero normal has no direction to be perpendicular to, and normalising it would give
            // NaN.
            if (glm::length(c.tri.n) > 0) {
                EXPECT_NEAR(glm::dot(tangents[i], glm::normalize(c.tri.n)), 0.0f, 1e-5f);
                // Zero is allowed, as the bitangent may itself be zero, for instance in
                // AllPositionsEqual.
                EXPECT_GE(glm::dot(glm::cross(c.tri.n, tangents[i]), bitangents[i]), 0.0f);
            }
        }
    }
    // Guards the table rather than the function: without cases that keep the plain tangent, the
    // exact comparison above would not be reached.
    EXPECT_GE(kept, 2) << "the cases no longer reach the plain path";
}

TEST(MeshToolkit, TangentFramesRefuseArraysThatAreNotWholeTriangles) {
    Vec3s tangents, bitangents;
    platform::CollectingLog capture;
    // Four corners make one triangle with one left over. The whole call is refused, so not even
    // the first triangle's frame is appended.
    buildTangentFrames({kOrigin, kX, kY, kZ}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {kZ, kZ, kZ, kZ}, tangents, bitangents,
                       capture);
    EXPECT_TRUE(tangents.empty());
    EXPECT_TRUE(bitangents.empty());
    EXPECT_NE(capture.text(), "");
}

}  // namespace
}  // namespace pelk::scene
