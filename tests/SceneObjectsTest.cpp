// The drawn objects against the shipped data tree (the working directory is the staged copy).
#include "effects/GlCourseLooks.h"
#include "effects/PieceLook.h"
#include "effects/RingLook.h"
#include "physics/PhysicsWorld.h"
#include "scene/Light.h"
#include "scene/MeshReader.h"
#include "scene/Murble.h"
#include "scene/MurbleHead.h"
#include "scene/SceneAssets.h"
#include "scene/ShaderProgram.h"
#include "scene/Texture.h"
#include "tests/support/GlContext.h"
#include "tests/support/LookOf.h"
#include "track/PieceKinds.h"
#include "track/Ring.h"
#include "track/Track.h"
#include "tests/support/TestConsole.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using pelk::scene::Light;
using pelk::scene::Murble;
using pelk::scene::Ring;
using pelk::scene::Track;

// Base path without extension: a piece reads its drawn mesh from the .obj and its collision
// triangles from the .stl beside it.
const char* const kStraight = "PELK_Zorvel/Objects/V2/straight";

::testing::AssertionResult matricesNear(const glm::mat4& got, const glm::mat4& want, float tolerance = 1e-5f) {
    // glm indexes the column first, so [3][0] to [3][2] are the translation: a message naming
    // column 3 points to a wrong place, the other columns to a wrong turn or scale.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(got[c][r] - want[c][r]) > tolerance)
                return ::testing::AssertionFailure()
                       << "element [" << c << "][" << r << "] is " << got[c][r] << ", expected " << want[c][r];
    return ::testing::AssertionSuccess();
}

// Triangles in a piece's collision body; -1 for a shape this test does not know.
int triangleCount(const btRigidBody* body) {
    // A piece with no collision triangles carries an empty shape, which counts as 0, so callers
    // can tell it from the -1 of an unexpected shape.
    const btCollisionShape* shape = body->getCollisionShape();
    if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) return 0;
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return -1;
    const btStridingMeshInterface* mesh = static_cast<const btBvhTriangleMeshShape*>(shape)->getMeshInterface();
    int total = 0;
    for (int part = 0; part < mesh->getNumSubParts(); ++part) {
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0, vertexStride = 0, indexStride = 0, faces = 0;
        PHY_ScalarType vertexType, indexType;
        // Bullet hands out the counts and pointers of a sub-part under a read lock, which has to
        // be released for the same part; only the triangle count is used here.
        mesh->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices,
                                               indexStride, faces, indexType, part);
        total += faces;
        mesh->unLockReadOnlyVertexBase(part);
    }
    return total;
}

// Reads the value stored in the program itself, so the program need not be current. For a name the
// program lacks, the location is -1 and GL leaves the output untouched: the -999 then shows up in
// the failed comparison, and glGetError reports the bad query.
glm::vec3 uniformVec3(GLuint program, const char* name) {
    glm::vec3 value(-999.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

glm::mat4 uniformMat4(GLuint program, const char* name) {
    glm::mat4 value(-999.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

int uniformInt(GLuint program, const char* name) {
    GLint value = -999;
    glGetUniformiv(program, glGetUniformLocation(program, name), &value);
    return value;
}

// The three shared programs the objects draw with, and a physics world for the pieces.
class SceneObjectsTest : public pelk::test::GlTest {
protected:
    void SetUp() override {
        // The GL context comes first, since compiling a shader needs one. A fatal failure in the
        // base SetUp returns only from that function, so it has to be checked here before any
        // further GL work.
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        normalmap = std::make_unique<pelk::ShaderProgram>("PELK_Zorvel/Shader/normalmap.vert",
                                                          "PELK_Zorvel/Shader/normalmap.frag");
        lampertPhong = std::make_unique<pelk::ShaderProgram>("PELK_Zorvel/Shader/lampertPhong.vert",
                                                             "PELK_Zorvel/Shader/lampertPhong.frag");
        defaultProgram = std::make_unique<pelk::ShaderProgram>("PELK_Zorvel/Shader/default.vert",
                                                               "PELK_Zorvel/Shader/default.frag");
        physics = std::make_unique<pelk::PhysicsWorld>();
        looks = std::make_unique<pelk::GlCourseLooks>(normalmap.get(), defaultProgram.get(), assets);
    }

    // Tests may leave their folder to this, which also runs after an ASSERT has ended one early.
    void TearDown() override { removeScratch(); }

    // An empty scratch means there is no folder, and clearing the name makes a second call do
    // nothing, so a test may clean up before TearDown does.
    void removeScratch() {
        if (!scratch.empty()) {
            EXPECT_EQ(std::system(("rm -rf '" + scratch + "'").c_str()), 0);
        }
        scratch.clear();
    }

    // A folder holding only some files of the straight piece, as base path "<folder>/straight".
    std::string partialStraight(bool withObj, bool withStl) {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
        char pattern[] = "/tmp/zorvel-piece-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        const std::string base = scratch + "/straight";
        const std::string source = std::string(kStraight);
        if (withObj) {
            EXPECT_EQ(std::system(("cp '" + source + ".obj' '" + base + ".obj'").c_str()), 0);
        }
        if (withStl) {
            EXPECT_EQ(std::system(("cp '" + source + ".stl' '" + base + ".stl'").c_str()), 0);
        }
        return base;
    }

    // First, so that it outlives every object drawn with its textures and buffers.
    pelk::SceneAssets assets{pelk::testConsole()};
    std::unique_ptr<pelk::ShaderProgram> normalmap;
    std::unique_ptr<pelk::ShaderProgram> lampertPhong;
    std::unique_ptr<pelk::ShaderProgram> defaultProgram;
    std::unique_ptr<pelk::PhysicsWorld> physics;
    // Members are destroyed in reverse order, so this goes before the programs whose plain
    // pointers it was given.
    std::unique_ptr<pelk::GlCourseLooks> looks;
    std::string scratch;
};

TEST_F(SceneObjectsTest, ShippedStraightBuildsAPieceWithItsBody) {
    std::vector<glm::vec3> collision;
    // The expected triangle count comes from reading the .stl separately: three positions make one
    // triangle.
    ASSERT_TRUE(pelk::scene::readStlPositions(std::string(kStraight) + ".stl", collision, pelk::testConsole()));
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, -3.0f));

    Track piece(place, looks.get(), physics.get(), kStraight, pelk::testConsole());
    EXPECT_EQ(piece.getName(), "straight");
    EXPECT_EQ(piece.bodyIndex, 0);
    ASSERT_EQ(physics->trackBodies.size(), 1u);
    EXPECT_EQ(triangleCount(physics->trackBodies[0]), static_cast<int>(collision.size() / 3));
    EXPECT_TRUE(matricesNear(physics->getTrackModelMatrix(0), place));
    const pelk::PieceLook* look = pelk::test::lookOf(piece);
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->mesh, nullptr);
    EXPECT_GT(look->mesh->indexCount, 0);
    EXPECT_EQ(look->mesh->indexCount % 3, 0);
    EXPECT_NE(look->mesh->tangentBuffer(), 0u) << "laid out for normal mapping";
    EXPECT_NE(look->diffuseTexture->handle(), look->normalTexture->handle());

    piece.update(0.5f);  // only the editor moves a piece
    // Compared without tolerance, since update() must leave the matrix alone.
    EXPECT_EQ(piece.modelMatrix, place);
}

TEST_F(SceneObjectsTest, PiecesOfOneKindShareWhatTheyDrawButGetTheirOwnBodiesInOrder) {
    const glm::mat4 first = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 0.0f));
    // A quarter turn besides the move, so that a body which took over only the position would
    // fail.
    const glm::mat4 second = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 2.0f, -20.0f)),
                                         glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    Track a(first, looks.get(), physics.get(), kStraight, pelk::testConsole());
    Track b(second, looks.get(), physics.get(), kStraight, pelk::testConsole());
    EXPECT_EQ(a.bodyIndex, 0);
    EXPECT_EQ(b.bodyIndex, 1);
    ASSERT_EQ(physics->trackBodies.size(), 2u);
    EXPECT_TRUE(matricesNear(physics->getTrackModelMatrix(0), first));
    EXPECT_TRUE(matricesNear(physics->getTrackModelMatrix(1), second));
    // One set of buffers, pictures and collision triangles for the kind; a body and a matrix each.
    const pelk::PieceLook* lookA = pelk::test::lookOf(a);
    const pelk::PieceLook* lookB = pelk::test::lookOf(b);
    ASSERT_TRUE(lookA && lookB);
    EXPECT_EQ(lookA->mesh, lookB->mesh);
    EXPECT_EQ(lookA->diffuseTexture, lookB->diffuseTexture);
    EXPECT_EQ(lookA->normalTexture, lookB->normalTexture);
    EXPECT_NE(physics->trackBodies[0], physics->trackBodies[1]);
    EXPECT_EQ(physics->trackBodies[0]->getCollisionShape(), physics->trackBodies[1]->getCollisionShape());
    EXPECT_EQ(physics->liveTrackShapes(), 1u);
}

// A course dropped for another leaves its kinds' buffers and pictures to the next
// one: nothing is read or uploaded again on the frame that switches. Every kind and
// the ring are ready from setup's preparation on; a mesh that could not be read is
// not kept, so each new piece of it still reports it.
TEST_F(SceneObjectsTest, LooksOutliveTheCourseThatUsedThem) {
    // These copies outlive the inner scope, so the mesh can be looked at after the piece and its
    // look are gone.
    std::shared_ptr<pelk::scene::MeshBuffers> firstMesh;
    std::shared_ptr<pelk::Texture> firstPicture;
    {
        Track dropped(glm::mat4(1.0f), looks.get(), physics.get(), kStraight, pelk::testConsole());
        firstMesh = pelk::test::lookOf(dropped)->mesh;
        firstPicture = pelk::test::lookOf(dropped)->diffuseTexture;
    }
    const pelk::scene::MeshBuffers* meshAddress = firstMesh.get();
    // With the piece destroyed, one reference is the test's own and the other must belong to
    // whatever keeps the meshes between courses.
    const long keptAndOurs = firstMesh.use_count();
    EXPECT_EQ(keptAndOurs, 2) << "only the test's copy holds the mesh: the next course would read it again";
    // From here only the kept reference holds the mesh. The count above is what gives the address
    // check below its meaning: a freed mesh could by chance be followed by a new one at the same
    // address.
    firstMesh.reset();
    firstPicture.reset();
    Track next(glm::mat4(1.0f), looks.get(), physics.get(), kStraight, pelk::testConsole());
    EXPECT_EQ(pelk::test::lookOf(next)->mesh.get(), meshAddress);

    looks->prepareEveryKind();
    for (const pelk::PieceKindInfo& kind : pelk::pieceKinds) {
        SCOPED_TRACE(kind.keyword);
        // Each call returns a new look around a shared mesh: one reference sits in this look, and
        // a second shows that the mesh is kept elsewhere too.
        const std::unique_ptr<pelk::scene::ObjectLook> look = looks->piece(pelk::pieceBasePath(kind.kind));
        const auto* piece = dynamic_cast<const pelk::PieceLook*>(look.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_GT(piece->mesh->indexCount, 0);
        EXPECT_GE(piece->mesh.use_count(), 2) << "not kept from the preparation";
    }
    const std::unique_ptr<pelk::scene::ObjectLook> ring = looks->ring();
    EXPECT_GE(dynamic_cast<const pelk::RingLook*>(ring.get())->mesh.use_count(), 2);

    const std::string noObj = partialStraight(false, true);
    // The second request must again get a mesh of its own: had the empty one been kept, its count
    // would be at least 2.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::unique_ptr<pelk::scene::ObjectLook> missing = looks->piece(noObj);
        const auto* piece = dynamic_cast<const pelk::PieceLook*>(missing.get());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->mesh->indexCount, 0);
        EXPECT_EQ(piece->mesh.use_count(), 1) << "an unreadable mesh was kept";
    }
}

// The two files fail independently: without the .obj there is nothing to draw but the body stands,
// and without the .stl it is the reverse.
TEST_F(SceneObjectsTest, MissingMeshFilesStillGiveAPieceWithItsBody) {
    {
        SCOPED_TRACE("no .obj");
        const std::string base = partialStraight(false, true);
        Track piece(glm::mat4(1.0f), looks.get(), physics.get(), base, pelk::testConsole());
        EXPECT_EQ(piece.getName(), "straight");
        EXPECT_EQ(piece.bodyIndex, 0);
        EXPECT_GT(triangleCount(physics->trackBodies[0]), 0);
        EXPECT_EQ(pelk::test::lookOf(piece)->mesh->indexCount, 0);
        // Drawing a mesh of zero indices has to pass without a GL error.
        piece.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Must come before the next partialStraight(), which overwrites the only record of this
        // folder's name.
        removeScratch();
    }
    {
        SCOPED_TRACE("no .stl");
        const std::string base = partialStraight(true, false);
        Track piece(glm::mat4(1.0f), looks.get(), physics.get(), base, pelk::testConsole());
        // The first piece is already destroyed, yet its body still holds index 0 in the physics
        // world, so this one gets 1.
        EXPECT_EQ(piece.bodyIndex, 1);
        EXPECT_EQ(triangleCount(physics->trackBodies[1]), 0);
        EXPECT_GT(pelk::test::lookOf(piece)->mesh->indexCount, 0);
        piece.draw();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Each piece is lit from its lamp: 6 above its own origin, shifted by the circling light.
TEST_F(SceneObjectsTest, PieceDrawSetsItsOwnUniforms) {
    struct Case {
        glm::vec3 at;
        float offsetX, offsetZ;
        glm::vec3 light;
    };
    // The second case traced: (5, 0, -3) + (1.5, 6, -2) = (6.5, 6, -5). The third starts at height
    // 4, so its light is at 10.
    const Case cases[] = {{{5, 0, -3}, 0, 0, {5, 6, -3}}, {{5, 0, -3}, 1.5f, -2, {6.5f, 6, -5}}, {{-1, 4, 2}, 0, 0, {-1, 10, 2}}};
    for (const Case& c : cases) {
        // A scale of 2 exposes a light offset taken through the model matrix: the lamp would sit
        // 12 above the origin instead of 6.
        const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), c.at), glm::vec3(2.0f));
        Track piece(place, looks.get(), physics.get(), kStraight, pelk::testConsole());
        ASSERT_NE(piece.look, nullptr);
        // Calls the look directly, so the light position is the test's own, already in world
        // space, and has to reach the shader unchanged.
        piece.look->draw(piece.modelMatrix, c.at + glm::vec3(c.offsetX, 6.0f, c.offsetZ));
        const GLuint program = normalmap->programHandle();
        EXPECT_EQ(uniformVec3(program, "lightPosWorld"), c.light);
        EXPECT_EQ(uniformMat4(program, "M"), place);
        EXPECT_EQ(uniformInt(program, "DiffuseTextureSampler"), 0);
        EXPECT_EQ(uniformInt(program, "NormalTextureSampler"), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SceneObjectsTest, RingSpinsInPlaceAndDrawsWithItsMatrix) {
    Ring ring(glm::mat4(1.0f), looks.get());
    EXPECT_GT(pelk::test::lookOf(ring)->mesh->indexCount, 0);
    ring.update(0.5f);
    // Half a second gives 45 degrees, a rate of 90 degrees per second about y.
    EXPECT_TRUE(matricesNear(ring.modelMatrix, glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0))));

    // Spinning about its own axis: a tilted, placed ring keeps its position.
    const glm::mat4 tilted = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 5)), glm::radians(90.0f),
                                         glm::vec3(1, 0, 0));
    // The turn has to be multiplied on the right, in the ring's own frame; on the left it would
    // swing the ring around the world origin. A rotation on the right leaves the translation
    // column as it is, hence the exact comparison of the position.
    ring.modelMatrix = tilted;
    ring.update(1.0f);
    EXPECT_EQ(glm::vec3(ring.modelMatrix[3]), glm::vec3(3, 4, 5));
    EXPECT_TRUE(matricesNear(ring.modelMatrix, tilted * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f),
                                                                    glm::vec3(0, 1, 0))));

    ring.draw();
    EXPECT_EQ(uniformMat4(defaultProgram->programHandle(), "model"), ring.modelMatrix);
    EXPECT_EQ(uniformInt(defaultProgram->programHandle(), "color_texture"), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The lamp is drawn once per piece with the caller's matrix, so it must leave "model" alone.
TEST_F(SceneObjectsTest, LightDrawKeepsTheCallersMatrix) {
    Light lamp(glm::mat4(1.0f), defaultProgram.get(), assets);
    EXPECT_FALSE(lamp.indices.empty());
    const GLuint program = defaultProgram->programHandle();
    const glm::mat4 callers = glm::translate(glm::mat4(1.0f), glm::vec3(7, 6, 1));
    // glUniform calls write to the current program, so it must be in use before the caller's
    // values are set.
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "model"), 1, GL_FALSE, glm::value_ptr(callers));
    // Deliberately not the lamp's unit: draw() has to set the sampler to 0 itself.
    glUniform1i(glGetUniformLocation(program, "color_texture"), 3);
    // Far from the caller's matrix, so an upload of the lamp's own would be noticed.
    lamp.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 0));
    lamp.draw();
    EXPECT_EQ(uniformMat4(program, "model"), callers);
    EXPECT_EQ(uniformInt(program, "color_texture"), 0);
    GLint activeUnit = 0;
    // GL_TEXTURE_BINDING_2D answers for the active unit, so the unit is checked before the texture
    // bound to it.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), lamp.texture->handle());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Builds the expected head matrix. Read from the right: lift by 0.3, lean 30 degrees about the
// axis, turn 90 degrees about y, move to the marble. The axis is given before the turn, which
// carries +x to -z, and leaning about -z tips the head towards +x. A marble at (3, 1, 3) that
// moved along +x thus has its head at about (3.15, 1.26, 3). A null axis means no lean.
glm::mat4 headPose(const glm::vec3& at, const glm::vec3* leanAxis) {
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), at);
    pose = pose * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    if (leanAxis) pose = pose * glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), *leanAxis);
    return pose * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.3f, 0));
}

TEST_F(SceneObjectsTest, HeadFollowsTheMarbleAndLeansTheWayItMoved) {
    const glm::vec3 plusX(1, 0, 0);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, -1));
    // The horizontal part of the move from the origin to (-0.88, 65.8, 21.2): the height is
    // dropped before normalising.
    const glm::vec3 toStart = glm::normalize(glm::vec3(-0.88f, 0, 21.2f));
    struct Case {
        const char* name;
        std::vector<glm::vec3> positions;  // the marble's position at each update, from a new marble
        glm::mat4 expected;
    };
    // The last horizontal move sets the lean. From (3, 1, 3) to (3, 4, 3) there is no horizontal
    // part, hence no direction to normalise, so the earlier lean along +x stays; a marble that has
    // only risen has none to keep.
    const std::vector<Case> cases = {
        {"moved one unit along +x", {{2, 1, 3}, {3, 1, 3}}, headPose({3, 1, 3}, &plusX)},
        {"moved diagonally", {{0, 0, 0}, {1, 0, -1}}, headPose({1, 0, -1}, &diagonal)},
        {"second update measures from the origin", {{0, 0, 0}, {-0.88f, 65.8f, 21.2f}},
         headPose({-0.88f, 65.8f, 21.2f}, &toStart)},
        {"vertical motion keeps the last lean", {{2, 1, 3}, {3, 1, 3}, {3, 4, 3}, {3, -2, 3}},
         headPose({3, -2, 3}, &plusX)},
        {"no lean before the first horizontal move", {{0, 0, 0}, {0, 2, 0}}, headPose({0, 2, 0}, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new marble for each case, because update() measures from the position it saw last and
        // remembers the lean.
        Murble marble(glm::mat4(1.0f), lampertPhong.get(), assets);
        for (const glm::vec3& p : c.positions) {
            // The position comes in through the matrix; update() then works out the move and
            // places the head.
            marble.modelMatrix = glm::translate(glm::mat4(1.0f), p);
            marble.update(0.016f);
        }
        EXPECT_TRUE(matricesNear(marble.head->modelMatrix, c.expected));
    }
}

TEST_F(SceneObjectsTest, MarbleDrawsItselfThenItsHeadEachLitFromAbove) {
    Murble marble(glm::mat4(1.0f), lampertPhong.get(), assets);
    ASSERT_NE(marble.head, nullptr);
    EXPECT_FALSE(marble.indices.empty());
    EXPECT_FALSE(marble.head->indices.empty());
    EXPECT_EQ(marble.shader, lampertPhong.get());
    EXPECT_EQ(marble.head->shader, lampertPhong.get());
    marble.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(4, 2, 0));
    marble.update(0.016f);
    marble.draw();
    // The head drew last: its light sits above the head, not the marble.
    const GLuint program = lampertPhong->programHandle();
    // Marble and head share one program, so the uniforms left behind belong to whichever drew
    // last. That makes these two comparisons a check of the drawing order as well.
    EXPECT_EQ(uniformVec3(program, "lightPosWorld"), glm::vec3(marble.head->modelMatrix[3]) + glm::vec3(0, 6, 0));
    EXPECT_EQ(uniformMat4(program, "M"), marble.head->modelMatrix);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The shadow pass binds its own vertex array and program; the depth draws only feed attribute 0.
TEST_F(SceneObjectsTest, DepthDrawsRaiseNoGlError) {
    Murble marble(glm::mat4(1.0f), lampertPhong.get(), assets);
    Track piece(glm::mat4(1.0f), looks.get(), physics.get(), kStraight, pelk::testConsole());
    Ring ring(glm::mat4(1.0f), looks.get());
    Light lamp(glm::mat4(1.0f), defaultProgram.get(), assets);
    // A new vertex array starts with every attribute disabled, so attribute 0 can be on below only
    // if a depth draw left it so.
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(normalmap->programHandle());
    pelk::scene::SceneObject* objects[] = {&marble, marble.head.get(), &piece, &ring, &lamp};
    for (pelk::scene::SceneObject* object : objects) {
        object->drawDepth();
        // Starts as enabled, so a query that writes nothing cannot pass.
        GLint enabled = 1;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        // Left on, attribute 0 would still point at this object's buffer in later draws from the
        // same vertex array.
        EXPECT_EQ(enabled, GL_FALSE);
    }
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    // GL holds an error until it is read, so one query covers all the draws above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
