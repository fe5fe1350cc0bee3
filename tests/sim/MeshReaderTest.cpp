/*
 * Checks the mesh text parsers and file readers against small OBJ and STL texts written out here.
 * One table of texts the OBJ parser takes and one of texts it refuses drive the parameterised
 * tests. Messages go to a CollectingLog whose whole text is compared, so an extra line fails as
 * surely as a missing one. The file tests write a scratch file and read it back, directly and
 * through PlainObject, and the cube is carried on through both index builders.
 */
#include "scene/MeshReader.h"
#include "scene/MeshToolkit.h"
#include "scene/SceneObject.h"
#include "platform/CollectingLog.h"
#include "scene/PlainObject.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pelk::scene {
namespace {

using scene::PlainObject;

using Vec3s = std::vector<glm::vec3>;
using Vec2s = std::vector<glm::vec2>;

// Compared with the log's whole text, line end included, so a refusal has to print it exactly once
// and nothing beside it.
const char kParserMessage[] = "File can't be read by our simple parser :-( Try exporting with other options\n";

// A unit cube: 8 positions, 4 uvs, 6 normals, two triangles per side, each
// side using all four uvs, so 24 distinct corners among 36.
std::string cubeObj() {
    std::string text =
        "# cube\nmtllib cube.mtl\no Cube\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 -1\nvn 0 0 1\nvn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\n"
        "usemtl Material\ns off\n";
    // One-based position numbers round each side, in the order of the normals above: the second
    // row, 5 6 7 8, holds the corners at z = 1 and goes with normal 2, (0, 0, 1). Rows and normals
    // must keep the same order.
    const int sides[6][4] = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 5, 8, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {4, 8, 7, 3}};
    for (int s = 0; s < 6; ++s) {
        const int n = s + 1;
        const int* q = sides[s];
        char line[128];
        // Splits the quad into corners 1 2 3 and 1 3 4, the uv number following the corner. For s
        // = 0 that gives "f 1/1/1 4/2/1 3/3/1" and "f 1/1/1 3/3/1 2/4/1". Two corners are repeated
        // exactly, which leaves 4 distinct ones out of 6 on a side.
        std::snprintf(line, sizeof line, "f %d/1/%d %d/2/%d %d/3/%d\nf %d/1/%d %d/3/%d %d/4/%d\n", q[0], n, q[1], n,
                      q[2], n, q[0], n, q[2], n, q[3], n);
        text += line;
    }
    return text;
}

// The smallest valid mesh: three positions, uvs and normals, one face.
const char kTriangle[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 0 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1\n";

// One accepted text and the arrays it must yield. The three arrays run in parallel with one entry
// per face corner, not per record, and the uvs are given with v negated, so "vt 0 1" is expected
// as (0, -1).
struct ObjCase {
    const char* name;
    std::string text;
    Vec3s positions;
    Vec2s uvs;
    Vec3s normals;
};

// The triangle put after a skipped part shows that reading picks up again and that nothing leaked:
// a hidden "v 9 9 9" taken as a record would become vertex 1 and shift the expected positions.
std::vector<ObjCase> acceptedObjCases() {
    const glm::vec3 n(0, 0, 1);
    return {
        {"Triangle", kTriangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, -1}}, {n, n, n}},
        {"VtSignFlip", "v 0 0 0\nvt 0.25 0.75\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0.25f, -0.75f}, {0.25f, -0.75f}, {0.25f, -0.75f}}, {n, n, n}},
        {"VtThirdValueSkipped", "v 0 0 0\nvt 0.25 0.75 0.5\nvn 0 0 1\nf 1/1/1 1/1/1 1/1/1\n",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0.25f, -0.75f}, {0.25f, -0.75f}, {0.25f, -0.75f}}, {n, n, n}},
        // The fourth corner is read as a word and its line skipped.
        {"QuadGivesFirstTriangle",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
         "f 1/1/1 2/2/1 3/3/1 4/4/1\n",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0}, {1, 0}, {1, -1}}, {n, n, n}},
        // A "v" inside a skipped line must not become a record.
        {"CommentsGroupsMaterialsSkipped",
         std::string("# v 9 9 9\nmtllib a.mtl\no Thing\ng group v 9 9 9\nusemtl Mat\ns 1\n") + kTriangle,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, -1}}, {n, n, n}},
        {"VerticesWithoutFaces", "v 1 2 3\nvt 0 0\nvn 0 1 0\n", {}, {}, {}},
        {"Empty", "", {}, {}, {}},
        // Faces resolve after the whole file is read.
        {"ForwardReferences", "f 1/1/1 1/1/1 1/1/1\nv 4 5 6\nvt 0.5 0.5\nvn 1 0 0\n",
         {{4, 5, 6}, {4, 5, 6}, {4, 5, 6}}, {{0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}},
         {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
        // Missing numbers stay 0; the text in their place is the next word, its line skipped.
        {"ShortRecordsKeepZero", "v 7 x 9 9\nvt 0.5\nvn\n0 1 0\nf 1/1/1 1/1/1 1/1/1\n",
         {{7, 0, 0}, {7, 0, 0}, {7, 0, 0}}, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}}, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
        {"NumberFormats", "v 1e2 -2.5E-1 +.5\nvt 0x1p-2 1.\nvn inf -INFINITY 0\nf 1/1/1 1/1/1 1/1/1\n",
         {{100, -0.25f, 0.5f}, {100, -0.25f, 0.5f}, {100, -0.25f, 0.5f}},
         {{0.25f, -1}, {0.25f, -1}, {0.25f, -1}},
         // Non-finite numbers are read past and kept at 0.
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // White space in the patterns matches line breaks, and none at all between corners.
        {"RecordsSpreadOverLines", "v\n1\n\n2\t3\r\nvt 0\n0\nvn 0 0 1\nf 1/1/1\n1/1/1 1/1/1",
         {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {{0, 0}, {0, 0}, {0, 0}}, {n, n, n}},
        {"WordOf200Characters", std::string(200, 'x') + " v 9 9 9\n" + kTriangle,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, -1}}, {n, n, n}},
    };
}

class ObjMeshAccepted : public ::testing::TestWithParam<ObjCase> {};

TEST_P(ObjMeshAccepted, GivesOneEntryPerCornerInFaceOrder) {
    const ObjCase& c = GetParam();
    Vec3s positions;
    Vec2s uvs;
    Vec3s normals;
    platform::CollectingLog log;
    ASSERT_TRUE(parseObjMesh(c.text, positions, uvs, normals, log));
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(uvs, c.uvs);
    EXPECT_EQ(normals, c.normals);
}

// The case name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(MeshReader, ObjMeshAccepted, ::testing::ValuesIn(acceptedObjCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A line of more than 999 characters is skipped in pieces: after the first
// 999 characters the rest is read word by word, so a record there counts.
TEST(MeshReader, LineLongerThan999CharactersContinuesWordByWord) {
    // Only three vertices: the face asks for vertex 4, which exists only if the record behind the
    // long comment is read, so the parser's result tells whether it was.
    const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    // After the word "#", 999 characters are skipped: a space, 997 x's and a space.
    const std::string hidden = "# " + std::string(997, 'x') + " v 7 8 9\n";
    const std::string face = "f 4/1/1 2/1/1 3/1/1\n";
    Vec3s positions;
    Vec2s uvs;
    Vec3s normals;
    platform::CollectingLog log;
    ASSERT_TRUE(parseObjMesh(head + hidden + face, positions, uvs, normals, log));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0], glm::vec3(7, 8, 9));

    // One character less and the "v" is the 999th skipped character: vertex 4 does not exist.
    const std::string swallowed = "# " + std::string(996, 'x') + " v 7 8 9\n";
    positions.clear();
    // Checked before the second call, so that the message compared below can only come from the
    // refusal.
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(parseObjMesh(head + swallowed + face, positions, uvs, normals, log));
    EXPECT_EQ(log.text(), kParserMessage);
}

struct RejectedCase {
    const char* name;
    std::string text;
};

class ObjMeshRejected : public ::testing::TestWithParam<RejectedCase> {};

// The prefix is valid and already holds a complete face, so a parser that appended triangle by
// triangle would leave three corners behind before meeting the bad one. It supplies 3 + 3
// positions, 2 + 3 uvs and 1 + 1 normals, the counts on which the out-of-range cases rest.
TEST_P(ObjMeshRejected, PrintsParserMessageAndLeavesOutputsUntouched) {
    const std::string records = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n";
    // One marker in each array shows both kinds of change, entries added and entries cleared.
    Vec3s positions{{5, 5, 5}};
    Vec2s uvs{{5, 5}};
    Vec3s normals{{5, 5, 5}};
    platform::CollectingLog log;
    EXPECT_FALSE(parseObjMesh(records + kTriangle + GetParam().text, positions, uvs, normals, log));
    EXPECT_EQ(log.text(), kParserMessage);
    EXPECT_EQ(positions, (Vec3s{{5, 5, 5}}));
    EXPECT_EQ(uvs, (Vec2s{{5, 5}}));
    EXPECT_EQ(normals, (Vec3s{{5, 5, 5}}));
}

// The faces either lack one of the three numbers joined by slashes, or use an index outside 1 to
// the number of records read. Negative indices, with which OBJ can count back from the latest
// record, are refused too. 4294967297 is 2^32 + 1 and would pass as a valid 1 if it were cut to 32
// bits.
INSTANTIATE_TEST_SUITE_P(
    MeshReader, ObjMeshRejected,
    ::testing::ValuesIn(std::vector<RejectedCase>{
        {"NoUvs", "f 1//1 2//1 3//1\n"},
        {"PositionsOnly", "f 1 2 3\n"},
        {"SpaceBeforeSlash", "f 1 /1/1 2/1/1 3/1/1\n"},
        {"TruncatedAtEnd", "f 1/1/1 2/1/1 3/1"},
        {"SignWithoutDigits", "f 1/1/1 2/-/1 3/1/1\n"},
        {"PositionIndexZero", "f 0/1/1 2/1/1 3/1/1\n"},
        {"UvIndexZero", "f 1/1/1 2/0/1 3/1/1\n"},
        {"NormalIndexNegative", "f 1/1/1 2/1/1 3/1/-1\n"},
        {"PositionIndexNegative", "f -1/1/1 2/1/1 3/1/1\n"},
        {"PositionIndexBeyond", "f 1/1/1 2/1/1 7/1/1\n"},  // 6 positions read
        {"UvIndexBeyond", "f 1/6/1 2/1/1 3/1/1\n"},       // 5 uvs read
        {"NormalIndexBeyond", "f 1/1/3 2/1/1 3/1/1\n"},   // 2 normals read
        {"IndexBeyondInt", "f 1/1/1 2/1/1 99999999999999999999999/1/1\n"},
        {"IndexWrappingToOne", "f 4294967297/1/1 2/1/1 3/1/1\n"},
    }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Face indices count the records of the text, not the entries of the caller's array: with one
// entry already there, index 1 still means the text's first "v".
TEST(MeshReader, AppendsToWhatTheArraysHold) {
    Vec3s positions{{5, 5, 5}};
    Vec2s uvs;
    Vec3s normals;
    platform::CollectingLog log;
    ASSERT_TRUE(parseObjMesh(kTriangle, positions, uvs, normals, log));
    EXPECT_EQ(positions, (Vec3s{{5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
}

// Faces play no part here, so the result has one entry per "v" record in file order. The short "v
// 1" meets the word "vv" where its second number should be and keeps 0 for the rest, giving (1, 0,
// 0); "vv" itself is not taken for a "v".
TEST(MeshReader, ObjPositionsTakesEveryVWordAndNothingElse) {
    // No line is skipped here: even the "v" inside the comment is a record.
    const std::string text = "# v 9 8 7\nv 1 2 3\nvt 4 5\nvn 6 7 8\nv 0.5 -1 2e1\nf 1/1/1 2/1/1 1/1/1\nv 1\nvv 3 3 3";
    Vec3s positions;
    ASSERT_TRUE(parseObjPositions(text, positions));
    EXPECT_EQ(positions, (Vec3s{{9, 8, 7}, {1, 2, 3}, {0.5f, -1, 20}, {1, 0, 0}}));

    positions.clear();
    ASSERT_TRUE(parseObjPositions(cubeObj(), positions));
    // 8 and not 36, as the cube's faces are not expanded. Entry 6 is the seventh record, "v 1 1
    // 1".
    EXPECT_EQ(positions.size(), 8u);
    EXPECT_EQ(positions[6], glm::vec3(1, 1, 1));
}

// Writes the facet and corner numbers as x and y, so that each vertex tells its place: the second
// corner of the third facet is (2, 1, -1.5). The numbers of the facet normal are there to be
// passed over.
std::string stl(int facets, const char* keyword) {
    std::string text = "solid piece\n";
    for (int f = 0; f < facets; ++f) {
        text += "  facet normal 0 1 0\n    outer loop\n";
        for (int c = 0; c < 3; ++c) {
            text += "      " + std::string(keyword) + " " + std::to_string(f) + " " + std::to_string(c) + " -1.5e0\n";
        }
        text += "    endloop\n  endfacet\n";
    }
    return text + "endsolid piece\n";
}

// A text without the exact keyword is no failure: the parse returns true and adds nothing, just as
// for a solid with no facets.
TEST(MeshReader, StlGivesThreePositionsPerFacetCaseSensitively) {
    struct Case {
        int facets;
        const char* keyword;
        std::size_t expected;
    };
    for (const Case& c : {Case{0, "vertex", 0}, Case{1, "vertex", 3}, Case{5, "vertex", 15}, Case{2, "VERTEX", 0},
                          Case{2, "Vertex", 0}}) {
        SCOPED_TRACE(std::to_string(c.facets) + " facets, keyword " + c.keyword);
        Vec3s positions;
        ASSERT_TRUE(parseStlPositions(stl(c.facets, c.keyword), positions));
        ASSERT_EQ(positions.size(), c.expected);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i], glm::vec3(static_cast<float>(i / 3), static_cast<float>(i % 3), -1.5f));
        }
    }
}

// Puts the free functions and PlainObject's methods behind one signature, so all six must agree on
// the message, on returning false and on leaving the positions alone. The uvs and normals do not
// fit that signature, so the first reader checks its own.
TEST(MeshReader, MissingFilePrintsMessageAndPathWithoutLineBreak) {
    const std::string path = "PELK_Zorvel/Objects/V2/no-such-mesh.obj";
    PlainObject object;
    const std::vector<std::pair<const char*, std::function<bool(Vec3s&, platform::Log&)>>> readers = {
        {"readObjMesh",
         [&](Vec3s& p, platform::Log& log) {
             Vec2s uvs{{5, 5}};
             Vec3s normals{{5, 5, 5}};
             const bool ok = readObjMesh(path, p, uvs, normals, log);
             EXPECT_EQ(uvs.size(), 1u);
             EXPECT_EQ(normals.size(), 1u);
             return ok;
         }},
        {"readObjPositions", [&](Vec3s& p, platform::Log& log) { return readObjPositions(path, p, log); }},
        {"readStlPositions", [&](Vec3s& p, platform::Log& log) { return readStlPositions(path, p, log); }},
        {"loadObjMesh",
         [&](Vec3s& p, platform::Log& log) {
             Vec2s uvs;
             Vec3s normals;
             return object.loadObjMesh(path, p, uvs, normals, log);
         }},
        {"loadObjPositions", [&](Vec3s& p, platform::Log& log) { return object.loadObjPositions(path, p, log); }},
        {"loadStlPositions", [&](Vec3s& p, platform::Log& log) { return object.loadStlPositions(path, p, log); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        Vec3s positions{{5, 5, 5}};
        platform::CollectingLog log;
        EXPECT_FALSE(read(positions, log));
        EXPECT_EQ(log.text(), "Impossible to open the file !\n" + path);
        EXPECT_EQ(positions.size(), 1u);
    }
}

// A scratch file removed with the fixture.
class MeshReaderFile : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side from writing to the same file.
    void SetUp() override {
        path_ = (std::filesystem::temp_directory_path() / ("zorvel-mesh-" + std::to_string(::getpid()) + ".obj"))
                    .string();
    }
    // remove() merely returns false when the file is not there, so a test that stopped before
    // write() is torn down without an error.
    void TearDown() override { std::filesystem::remove(path_); }
    // The stream is a temporary, closed at the end of the statement, so a reader called next finds
    // the whole text. Binary mode keeps the line ends as given on platforms that would translate
    // them.
    void write(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::string path_;
};

// The cube through the file reader, then the two index builders.
TEST_F(MeshReaderFile, CubeWeldsTo24VerticesAndIndexesSequentiallyTo36) {
    write(cubeObj());
    PlainObject object;
    platform::CollectingLog log;
    Vec3s positions;
    Vec2s uvs;
    Vec3s normals;
    ASSERT_TRUE(object.loadObjMesh(path_, positions, uvs, normals, log));
    ASSERT_EQ(positions.size(), 36u);
    ASSERT_EQ(uvs.size(), 36u);
    ASSERT_EQ(normals.size(), 36u);

    std::vector<std::uint16_t> indices;
    Vec3s outPositions;
    Vec2s outUvs;
    Vec3s outNormals;
    object.buildSequentialIndex(positions, uvs, normals, indices, outPositions, outUvs, outNormals, log);
    ASSERT_EQ(indices.size(), 36u);
    for (std::uint16_t i = 0; i < 36; ++i) EXPECT_EQ(indices[i], i);
    EXPECT_EQ(outPositions, positions);
    EXPECT_EQ(outUvs, uvs);
    EXPECT_EQ(outNormals, normals);

    Vec3s tangents;
    Vec3s bitangents;
    // Welding takes a tangent and a bitangent for each corner, so the frames have to be built
    // first.
    buildTangentFrames(positions, uvs, normals, tangents, bitangents, log);
    std::vector<std::uint16_t> welded;
    Vec3s wPositions, wNormals, wTangents, wBitangents;
    Vec2s wUvs;
    ASSERT_TRUE(buildWeldedIndex(positions, uvs, normals, tangents, bitangents, welded, wPositions, wUvs, wNormals,
                                 wTangents, wBitangents, log));
    EXPECT_EQ(log.text(), "") << "a whole cube reads and welds without a word";
    // Three sides with different normals meet at each position. Position alone would give 8
    // vertices; position, uv and normal together give 6 sides of 4.
    EXPECT_EQ(wPositions.size(), 24u);
    EXPECT_EQ(wTangents.size(), 24u);
    ASSERT_EQ(welded.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        ASSERT_LT(welded[i], 24u);
        // Exact equality holds although welding allows a tolerance, because the cube's matching
        // corners come from the same records.
        EXPECT_EQ(wPositions[welded[i]], positions[i]);
        EXPECT_EQ(wUvs[welded[i]], uvs[i]);
        EXPECT_EQ(wNormals[welded[i]], normals[i]);
    }
}

TEST_F(MeshReaderFile, FileReadersMatchTheTextParsers) {
    // One text serves all three readers, as each must pass over the others' records: the OBJ
    // readers must not take "vertex" for "v", and the STL reader must find this last line alone.
    const std::string text = cubeObj() + "vertex 1 2 3\n";
    write(text);
    Vec3s filePositions, textPositions, fileNormals, textNormals;
    Vec2s fileUvs, textUvs;
    platform::CollectingLog log;
    ASSERT_TRUE(readObjMesh(path_, filePositions, fileUvs, fileNormals, log));
    ASSERT_TRUE(parseObjMesh(text, textPositions, textUvs, textNormals, log));
    EXPECT_EQ(filePositions, textPositions);
    EXPECT_EQ(fileUvs, textUvs);
    EXPECT_EQ(fileNormals, textNormals);

    Vec3s stlPositions;
    ASSERT_TRUE(readStlPositions(path_, stlPositions, log));
    EXPECT_EQ(stlPositions, (Vec3s{{1, 2, 3}}));
    Vec3s objPositions;
    ASSERT_TRUE(readObjPositions(path_, objPositions, log));
    EXPECT_EQ(objPositions.size(), 8u);
}

}  // namespace
}  // namespace pelk::scene
