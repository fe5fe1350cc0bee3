// The shipped meshes and course as the game reads them: grammar, normals,
// welding limits, piece seams and the placement of the course and its rings.
#include "scene/MeshReader.h"
#include "scene/MeshToolkit.h"
#include "tests/support/ShippedCourse.h"
#include "tests/support/TestConsole.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

using pelk::test::meshPath;
using pelk::test::pieceKeywords;
using pelk::test::ShippedCourse;

namespace {

// Parallel arrays with one entry per triangle corner, not yet welded: entries i, i + 1 and i + 2
// form a triangle when i is a multiple of 3.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec3> normals;
};

Mesh readObj(const std::string& name) {
    Mesh mesh;
    // Non-fatal, since GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value. Callers get the mesh even after a failed read.
    EXPECT_TRUE(pelk::scene::readObjMesh(meshPath(name, ".obj"), mesh.positions, mesh.uvs, mesh.normals, pelk::testConsole()))
        << name;
    return mesh;
}

void bounds(const std::vector<glm::vec3>& points, glm::vec3& low, glm::vec3& high) {
    // Starting from the first point keeps the origin out of the box unless the mesh reaches it. An
    // empty list gives a zero box.
    low = high = points.empty() ? glm::vec3(0.0f) : points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
}

// Runs the two steps in their required order: the tangent frames are inputs to the weld. Only the
// number of welded vertices and the fits result leave the function; the other arrays are dropped.
std::size_t weldedVertexCount(const Mesh& mesh, bool& fits) {
    std::vector<glm::vec3> tangents, bitangents, outPositions, outNormals, outTangents, outBitangents;
    std::vector<glm::vec2> outUvs;
    std::vector<std::uint16_t> indices;
    pelk::scene::buildTangentFrames(mesh.positions, mesh.uvs, mesh.normals, tangents, bitangents, pelk::testConsole());
    fits = pelk::scene::buildWeldedIndex(mesh.positions, mesh.uvs, mesh.normals, tangents, bitangents, indices,
                                         outPositions, outUvs, outNormals, outTangents, outBitangents, pelk::testConsole());
    return outPositions.size();
}

// These are file names handed to meshPath as spelled, so an entry can change only together with
// its file.
const char* const objNames[] = {"ramp", "straight", "left", "right", "ring", "shpere", "murbleHead", "light"};

class ShippedObj : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedObj, IsTrianglesWithFullCornersAndOutwardUnitNormals) {
    const std::string name = GetParam();
    // Every face record: exactly three corners written position/uv/normal.
    std::ifstream file(meshPath(name, ".obj"));
    ASSERT_TRUE(file) << name;
    std::string line;
    std::size_t faces = 0;
    while (std::getline(file, line)) {
        // With a start position of 0, rfind tests only the beginning of the line, so "f "
        // elsewhere in it does not count.
        if (line.rfind("f ", 0) != 0) continue;
        ++faces;
        std::istringstream words(line.substr(2));
        std::string corner;
        int corners = 0;
        while (words >> corner) {
            ++corners;
            int a = 0, b = 0, c = 0;
            char s1 = 0, s2 = 0;
            std::istringstream parts(corner);
            // "12/7/3" reads as 12, 7 and 3 with two slashes. "12//3" fails because no number
            // follows the first slash, and the sign tests reject zero and negative indices.
            ASSERT_TRUE((parts >> a >> s1 >> b >> s2 >> c) && s1 == '/' && s2 == '/' && a > 0 && b > 0 && c > 0)
                << name << ": " << line;
        }
        ASSERT_EQ(3, corners) << name << ": " << line;
    }

    const Mesh mesh = readObj(name);
    ASSERT_GT(mesh.positions.size(), 0u);
    EXPECT_EQ(faces * 3, mesh.positions.size());
    // Fatal, because the loops below index normals by position.
    ASSERT_EQ(mesh.positions.size(), mesh.uvs.size());
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
        ASSERT_NEAR(1.0f, glm::length(mesh.normals[i]), 1e-3f) << name << " corner " << i;
    }
    // Counter-clockwise seen from the side the normals face, so culling keeps the outside.
    for (std::size_t i = 0; i < mesh.positions.size(); i += 3) {
        // The length of the cross product grows with the triangle's area, so a triangle with no
        // area gives zero and fails the strict comparison below.
        const glm::vec3 face = glm::cross(mesh.positions[i + 1] - mesh.positions[i], mesh.positions[i + 2] - mesh.positions[i]);
        // Left unnormalised because only the sign of the dot product matters.
        const glm::vec3 facing = mesh.normals[i] + mesh.normals[i + 1] + mesh.normals[i + 2];
        ASSERT_GT(glm::dot(face, facing), 0.0f) << name << " triangle " << i / 3;
    }
    bool fits = false;
    const std::size_t vertices = weldedVertexCount(mesh, fits);
    EXPECT_TRUE(fits) << name << " needs more than 16-bit indices";
    EXPECT_LT(vertices, mesh.positions.size()) << name << ": welding merged nothing";
}

INSTANTIATE_TEST_SUITE_P(AllObjects, ShippedObj, ::testing::ValuesIn(objNames));

class ShippedPiece : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedPiece, CollisionMeshCoversTheDrawnPiece) {
    const std::string name = GetParam();
    std::vector<glm::vec3> collision;
    ASSERT_TRUE(pelk::scene::readStlPositions(meshPath(name, ".stl"), collision, pelk::testConsole()));
    ASSERT_GT(collision.size(), 0u);
    EXPECT_EQ(0u, collision.size() % 3);
    const Mesh drawn = readObj(name);
    glm::vec3 drawnLow, drawnHigh, solidLow, solidHigh;
    bounds(drawn.positions, drawnLow, drawnHigh);
    bounds(collision, solidLow, solidHigh);
    // Compares bounding boxes only: each side of the collision box must lie within 0.05 of the
    // drawn one.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(drawnLow[axis], solidLow[axis], 0.05f) << name << " axis " << axis;
        EXPECT_NEAR(drawnHigh[axis], solidHigh[axis], 0.05f) << name << " axis " << axis;
    }
    // Where the floor meets the entry face, normals point out of the solid: up
    // for the floor, back along -z for the end face; never into the piece.
    std::size_t up = 0, back = 0;
    for (std::size_t i = 0; i < drawn.positions.size(); ++i) {
        const glm::vec3& p = drawn.positions[i];
        // Keeps corners on the line y = 0, z = 0 with x between -0.9 and 0.9. Corners are
        // unwelded, so one point can turn up several times with different normals.
        if (std::abs(p.y) > 1e-4f || std::abs(p.x) > 0.9f || std::abs(p.z) > 1e-4f) continue;
        const glm::vec3& n = drawn.normals[i];
        if (n.y > 0.99f) {
            ++up;
        } else if (n.z < -0.99f) {
            ++back;
        } else {
            ADD_FAILURE() << name << ": corner (" << p.x << ", 0, 0) has normal " << n.x << ", " << n.y << ", " << n.z;
        }
    }
    // Both counts must be positive, or a piece with no corners on that line would pass unexamined.
    EXPECT_GT(up, 0u) << name;
    EXPECT_GT(back, 0u) << name;
    // The entry is centred on the origin on the floor: straight down from just
    // above the origin the first surface is at height 0.
    ShippedCourse single;
    // The course is not loaded but filled by hand with this piece's triangles, in the piece's own
    // coordinates. The i + 2 bound keeps the reads inside the array even if the count check above
    // failed.
    for (std::size_t i = 0; i + 2 < collision.size(); i += 3) {
        single.triangles.push_back({collision[i], collision[i + 1], collision[i + 2], 0});
    }
    // Starts away from the expected 0, so a height that was not filled in cannot pass.
    float floor = -1.0f;
    int piece = -1;
    ASSERT_TRUE(single.surfaceBelow(glm::vec3(0.0f, 0.3f, 0.05f), 1.0f, floor, piece)) << name;
    EXPECT_NEAR(0.0f, floor, 0.01f) << name;
}

INSTANTIATE_TEST_SUITE_P(AllPieces, ShippedPiece, ::testing::ValuesIn(pieceKeywords));

TEST(ShippedMarble, SphereOfRadiusQuarterWeldsExceptAlongItsSeam) {
    const Mesh sphere = readObj("shpere");
    for (const glm::vec3& p : sphere.positions) ASSERT_NEAR(0.25f, glm::length(p), 1e-4f);
    bool fits = false;
    const std::size_t welded = weldedVertexCount(sphere, fits);
    ASSERT_TRUE(fits);
    // Far fewer vertices than corners, but more than distinct positions: the
    // seam and the poles keep their own uvs.
    std::set<std::tuple<float, float, float>> distinct;
    // Positions are told apart by exact float comparison, with no tolerance.
    for (const glm::vec3& p : sphere.positions) distinct.insert({p.x, p.y, p.z});
    // Below a third means that a welded vertex serves more than three corners on average.
    EXPECT_LT(welded, sphere.positions.size() / 3);
    EXPECT_GT(welded, distinct.size());
}

TEST(ShippedRing, StandsAcrossTheTravelDirection) {
    const Mesh ring = readObj("ring");
    glm::vec3 low, high;
    bounds(ring.positions, low, high);
    // Axis along z: thin along z, wide in x and y, centred on the origin.
    EXPECT_LT(high.z - low.z, 0.2f);
    EXPECT_NEAR(-high.x, low.x, 1e-3f);
    EXPECT_NEAR(-high.y, low.y, 1e-3f);
    EXPECT_GT(high.y - low.y, 0.8f);  // a marble of radius 0.25 passes through
}

TEST(ShippedCourseFile, HasEnoughPiecesAndRingsAllAboveGround) {
    ShippedCourse course;
    ASSERT_TRUE(course.load());
    EXPECT_GE(course.pieces.size(), 16u);
    EXPECT_GE(course.rings.size(), 12u);
    std::set<std::string> kinds;
    for (const auto& p : course.pieces) kinds.insert(p.keyword);
    // The set drops repeats, so this counts the different keywords in use, not the pieces.
    EXPECT_EQ(4u, kinds.size());
    for (const auto& t : course.triangles) {
        ASSERT_GT(std::min({t.a.y, t.b.y, t.c.y}), 0.0f) << "piece " << t.piece;
    }
    // Column 3 of a glm matrix holds the translation, here the ring's centre.
    for (const glm::mat4& r : course.rings) EXPECT_GT(r[3].y, 0.0f);
    EXPECT_GT(course.file.bestTime, 0.0);
}

TEST(ShippedCourseFile, FirstPieceIsJustBelowTheRestartPosition) {
    ShippedCourse course;
    ASSERT_TRUE(course.load());
    const glm::vec3 restart(-0.88f, 65.8f, 21.2f);
    float floor = 0.0f;
    int piece = -1;
    ASSERT_TRUE(course.surfaceBelow(restart, 2.0f, floor, piece));
    EXPECT_EQ(0, piece);
    // The gap under a marble of radius 0.25 centred at the restart point. A floor at 65.0, for
    // example, would give 65.8 - 0.25 - 65.0 = 0.55, inside the allowed range.
    const float drop = restart.y - 0.25f - floor;
    EXPECT_GT(drop, 0.0f);
    EXPECT_LT(drop, 1.0f);
    // On the floor, clear of the rails: the marble's start velocity is (-1, 0, 0).
    const glm::vec3 local = glm::vec3(glm::affineInverse(course.pieces[0].matrix) * glm::vec4(restart, 1.0f));
    // The inverse matrix has taken the point into the piece's own frame, where x runs across the
    // channel whichever way the piece is turned.
    EXPECT_LT(std::abs(local.x), 0.5f);
}

TEST(ShippedCourseFile, EachPieceStartsWhereThePreviousEnds) {
    ShippedCourse course;
    ASSERT_TRUE(course.load());
    // Starts at 1 because the first piece has no predecessor. The check runs one way: each entry
    // corner needs a partner on the previous piece, while unmatched corners of that piece are not
    // noticed.
    for (std::size_t i = 1; i < course.pieces.size(); ++i) {
        std::vector<glm::vec3> previous;
        for (const auto& t : course.triangles) {
            if (t.piece == static_cast<int>(i) - 1) previous.insert(previous.end(), {t.a, t.b, t.c});
        }
        std::size_t entryCorners = 0;
        for (const glm::vec3& v : course.localCollision[i]) {
            // In a piece's own frame the entry face lies at z = 0, so other corners are skipped.
            if (std::abs(v.z) > 1e-4f) continue;
            ++entryCorners;
            const glm::vec3 world(course.pieces[i].matrix * glm::vec4(v, 1.0f));
            // If the previous piece has no triangles this value survives the search and fails the
            // assertion.
            float nearest = 1e9f;
            for (const glm::vec3& q : previous) nearest = std::min(nearest, glm::distance(world, q));
            ASSERT_LT(nearest, 1e-3f) << "piece " << i << " (" << course.pieces[i].keyword << ") entry corner "
                                      << v.x << ", " << v.y << " has no match at the end of piece " << i - 1;
        }
        // Without this, a piece with no corners on its entry face would pass with nothing
        // compared.
        EXPECT_GT(entryCorners, 0u);
    }
}

TEST(ShippedCourseFile, RingsHangOverTheFloorWithinPickupReachAcrossTheChannel) {
    ShippedCourse course;
    ASSERT_TRUE(course.load());
    for (std::size_t r = 0; r < course.rings.size(); ++r) {
        const glm::vec3 centre(course.rings[r][3]);
        const glm::vec3 across = glm::normalize(glm::vec3(course.rings[r][0]));  // the ring's own x: across the channel
        // A marble resting anywhere between the rails must pass within 1.0 of the centre.
        for (float offset : {-0.7f, 0.0f, 0.7f}) {
            const glm::vec3 probe = centre + across * offset;
            float floor = 0.0f;
            int piece = -1;
            ASSERT_TRUE(course.surfaceBelow(probe, 1.0f, floor, piece)) << "ring " << r << " offset " << offset;
            // The marble's centre rests one radius above the floor found under the probe. On a
            // level floor with offset 0.7, a ring centre at height h is within 1.0 when |h - 0.25|
            // < 0.714, so h may reach about 0.96; the last check keeps it above 0.3.
            const glm::vec3 marble(probe.x, floor + 0.25f, probe.z);
            EXPECT_LT(glm::distance(marble, centre), 1.0f) << "ring " << r << " offset " << offset;
            EXPECT_GT(centre.y - floor, 0.3f) << "ring " << r << " sits too low";
        }
    }
}

}  // namespace
