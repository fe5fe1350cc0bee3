#include "physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace pelk {
namespace {

const float subStep = 1.0f / 60.0f;

class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.createGroundBody();
        world.createMarbleBody();
    }

    // Frames of exactly one sub-step, as a 60 Hz display would give.
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) world.dynamicsWorld->stepSimulation(subStep, 10, subStep);
    }

    glm::vec3 marblePosition() const { return glm::vec3(world.getMarbleModelMatrix()[3]); }

    PhysicsWorld world;
};

void expectMatrixNear(const glm::mat4& expected, const glm::mat4& actual, float tolerance) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(expected[c][r], actual[c][r], tolerance) << "column " << c << " row " << r;
}

// A flat square of side 2 * half in the piece's own y = 0 plane, two triangles.
std::vector<glm::vec3> square(float half) {
    return {{-half, 0, -half}, {-half, 0, half}, {half, 0, half},
            {-half, 0, -half}, {half, 0, half},  {half, 0, -half}};
}

int triangleCount(const btRigidBody* body) {
    const btCollisionShape* shape = body->getCollisionShape();
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return 0;
    auto* meshShape = static_cast<const btBvhTriangleMeshShape*>(shape);
    return static_cast<const btTriangleMesh*>(meshShape->getMeshInterface())->getNumTriangles();
}

TEST_F(PhysicsWorldTest, FirstMarbleStartsAtItsSpawnMovingLeftAndFalls) {
    expectMatrixNear(glm::translate(glm::mat4(1.0f), glm::vec3(10, 5, 0)), world.getMarbleModelMatrix(), 0.0f);
    const btVector3 start = world.marbleBody->getLinearVelocity();
    EXPECT_EQ(btVector3(-1, 0, 0), start);

    runFrames(6);
    const btVector3 velocity = world.marbleBody->getLinearVelocity();
    EXPECT_NEAR(-1.0f, velocity.x(), 1e-5);
    EXPECT_NEAR(-1.0f, velocity.y(), 1e-4);  // 0.1 s under gravity 10
    EXPECT_LT(marblePosition().y, 5.0f);
    EXPECT_LT(marblePosition().x, 10.0f);
}

TEST_F(PhysicsWorldTest, MarbleThatMissesTheTrackRestsOnTheGroundPlane) {
    runFrames(6 * 60);
    EXPECT_NEAR(-4.75f, marblePosition().y, 0.01f);
    EXPECT_NEAR(0.0f, world.marbleBody->getLinearVelocity().y(), 0.01f);
    runFrames(2 * 60);
    EXPECT_NEAR(-4.75f, marblePosition().y, 0.01f);
}

TEST_F(PhysicsWorldTest, ResetMarbleGivesAFreshBodyAtTheRestartPosition) {
    runFrames(90);  // let the first marble land, spin and collect contacts
    world.marbleBody->applyTorqueImpulse(btVector3(3, 1, 2));

    world.resetMarble();

    expectMatrixNear(glm::translate(glm::mat4(1.0f), glm::vec3(-0.88f, 65.8f, 21.2f)), world.getMarbleModelMatrix(),
                     1e-6f);
    EXPECT_EQ(btVector3(-1, 0, 0), world.marbleBody->getLinearVelocity());
    EXPECT_EQ(btVector3(0, 0, 0), world.marbleBody->getAngularVelocity());
    EXPECT_FLOAT_EQ(1.5f, world.marbleBody->getFriction());
    EXPECT_FLOAT_EQ(0.2f, world.marbleBody->getRestitution());
    EXPECT_FLOAT_EQ(1.0f, world.marbleBody->getInvMass());
    EXPECT_EQ(2, world.dynamicsWorld->getNumCollisionObjects());  // ground and the new marble only
    EXPECT_EQ(world.marbleShape, world.marbleBody->getCollisionShape());

    runFrames(6);
    EXPECT_NEAR(-1.0f, world.marbleBody->getLinearVelocity().y(), 1e-4);
}

TEST_F(PhysicsWorldTest, BodiesCarryTheirConstructionValues) {
    const btRigidBody* ground = world.groundBody;
    EXPECT_FLOAT_EQ(0.5f, ground->getFriction());
    EXPECT_FLOAT_EQ(0.5f, ground->getRollingFriction());
    EXPECT_FLOAT_EQ(0.1f, ground->getRestitution());
    EXPECT_FLOAT_EQ(-5.0f, ground->getWorldTransform().getOrigin().y());
    EXPECT_TRUE(ground->isStaticObject());

    const btRigidBody* marble = world.marbleBody;
    EXPECT_FLOAT_EQ(0.5f, marble->getFriction());
    EXPECT_FLOAT_EQ(0.0f, marble->getRollingFriction());
    EXPECT_FLOAT_EQ(0.8f, marble->getRestitution());
    EXPECT_FLOAT_EQ(0.25f, world.marbleShape->getRadius());
    EXPECT_NEAR(1.0f / 0.025f, marble->getInvInertiaDiagLocal().x(), 1e-3);

    const int index = world.addTrackBody(square(1), glm::mat4(1.0f));
    const btRigidBody* piece = world.trackBodies[index];
    EXPECT_TRUE(piece->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT);
    EXPECT_EQ(DISABLE_DEACTIVATION, piece->getActivationState());
    EXPECT_FLOAT_EQ(0.5f, piece->getFriction());
    EXPECT_FLOAT_EQ(0.5f, piece->getRollingFriction());
    EXPECT_FLOAT_EQ(0.0f, piece->getRestitution());
    EXPECT_EQ(0.0f, piece->getInvMass());
}

TEST_F(PhysicsWorldTest, TrackBodiesAreNumberedFromZeroAgainAfterRemoveAll) {
    EXPECT_EQ(0, world.addTrackBody(square(1), glm::mat4(1.0f)));
    EXPECT_EQ(1, world.addTrackBody(square(2), glm::mat4(1.0f)));
    EXPECT_EQ(2, world.addTrackBody(square(3), glm::mat4(1.0f)));
    EXPECT_EQ(5, world.dynamicsWorld->getNumCollisionObjects());

    world.removeAllTrackBodies();
    EXPECT_TRUE(world.trackBodies.empty());
    EXPECT_EQ(2, world.dynamicsWorld->getNumCollisionObjects());
    runFrames(3);  // nothing left in the world refers to the released bodies

    EXPECT_EQ(0, world.addTrackBody(square(1), glm::mat4(1.0f)));
}

TEST_F(PhysicsWorldTest, EveryCompleteTripleBecomesOneTriangle) {
    struct Case {
        int vertices;
        int triangles;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}};
    for (const Case& c : cases) {
        std::vector<glm::vec3> vertices;
        for (int i = 0; i < c.vertices; ++i) vertices.emplace_back(float(i), float(i % 3 == 1), float(i % 3 == 2));
        const int index = world.addTrackBody(vertices, glm::mat4(1.0f));
        EXPECT_EQ(static_cast<int>(world.trackBodies.size()) - 1, index) << c.vertices << " vertices";
        EXPECT_EQ(c.triangles, triangleCount(world.trackBodies[index])) << c.vertices << " vertices";
    }
    // A world holding pieces without triangles still steps and releases cleanly.
    runFrames(3);
    world.removeAllTrackBodies();
}

TEST_F(PhysicsWorldTest, TriangleVerticesGoInUnchangedInLocalCoordinates) {
    const std::vector<glm::vec3> vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9.5f}};
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 0));
    const int index = world.addTrackBody(vertices, model);
    auto* shape = static_cast<btBvhTriangleMeshShape*>(world.trackBodies[index]->getCollisionShape());
    ASSERT_EQ(TRIANGLE_MESH_SHAPE_PROXYTYPE, shape->getShapeType());
    auto* mesh = static_cast<btTriangleMesh*>(shape->getMeshInterface());
    EXPECT_TRUE(mesh->getUse32bitIndices());
    EXPECT_TRUE(mesh->getUse4componentVertices());
    EXPECT_TRUE(shape->usesQuantizedAabbCompression());

    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int numVerts = 0, numFaces = 0, vertexStride = 0, indexStride = 0;
    PHY_ScalarType vertexType, indexType;
    mesh->getLockedReadOnlyVertexIndexBase(&vertexBase, numVerts, vertexType, vertexStride, &indexBase, indexStride,
                                           numFaces, indexType);
    ASSERT_EQ(1, numFaces);
    ASSERT_EQ(3, numVerts);
    const auto* indices = reinterpret_cast<const unsigned int*>(indexBase);
    for (int corner = 0; corner < 3; ++corner) {
        const auto* v = reinterpret_cast<const btScalar*>(vertexBase + indices[corner] * vertexStride);
        EXPECT_EQ(vertices[corner], glm::vec3(v[0], v[1], v[2])) << "corner " << corner;
    }
    mesh->unLockReadOnlyVertexBase(0);
}

TEST_F(PhysicsWorldTest, TrackMatrixReadsBackWithRowThreeReplaced) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(3, -2, 7)) *
                      glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(2, 0.5f, 3));  // the scale reads back too
    model[0][3] = 9.0f;
    model[1][3] = -4.0f;
    model[2][3] = 0.5f;
    model[3][3] = 7.0f;
    glm::mat4 expected = model;
    expected[0][3] = expected[1][3] = expected[2][3] = 0.0f;
    expected[3][3] = 1.0f;

    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(1, 1, 1));
    const int index = world.addTrackBody(square(1), placed);
    expectMatrixNear(placed, world.getTrackModelMatrix(index), 0.0f);

    world.setTrackTransform(index, model);
    expectMatrixNear(expected, world.getTrackModelMatrix(index), 1e-6f);

    // The body itself follows its motion state at the next step, posed by unit
    // axes (Bullet inverts a basis by transposing it); its shape carries the scale.
    runFrames(1);
    glm::mat4 pose = expected;
    pose[0] /= 2.0f;
    pose[1] /= 0.5f;
    pose[2] /= 3.0f;
    const btRigidBody* body = world.trackBodies[index];
    expectMatrixNear(pose, PhysicsWorld::toMatrix(body->getWorldTransform()), 1e-6f);
    ASSERT_EQ(SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE, body->getCollisionShape()->getShapeType());
    EXPECT_EQ(btVector3(2, 0.5f, 3), body->getCollisionShape()->getLocalScaling());
}

TEST(PhysicsWorldConversion, MatchesBulletsOpenGlMatrixLayout) {
    glm::mat4 model(1.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) model[c][r] = float(c * 4 + r + 1) * (r % 2 ? -0.5f : 1.25f);

    btTransform reference;
    reference.setFromOpenGLMatrix(&model[0][0]);
    const btTransform converted = PhysicsWorld::toTransform(model);
    EXPECT_EQ(reference.getBasis(), converted.getBasis());
    EXPECT_EQ(reference.getOrigin(), converted.getOrigin());

    btScalar expected[16];
    reference.getOpenGLMatrix(expected);
    const glm::mat4 back = PhysicsWorld::toMatrix(converted);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], (&back[0][0])[i]) << "element " << i;
}

TEST_F(PhysicsWorldTest, MarbleRollsDownAKinematicPiecePlacedByItsMatrix) {
    // Tilted 20 degrees so that it falls towards +x, against the marble's start velocity,
    // and moved so that the untransformed mesh would lie well away from the marble.
    const glm::vec3 centre(10, 2, 0);
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), centre) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 0, 1));
    world.addTrackBody(square(8), model);
    const glm::vec3 normal = glm::vec3(model * glm::vec4(0, 1, 0, 0));

    runFrames(120);

    const glm::vec3 position = marblePosition();
    EXPECT_NEAR(0.25f, glm::dot(position - centre, normal), 0.02f) << "the marble should lie on the piece";
    EXPECT_GT(position.x, 10.0f);
    EXPECT_GT(world.marbleBody->getLinearVelocity().x(), 0.5f);
    EXPECT_LT(world.marbleBody->getLinearVelocity().y(), 0.0f);
}

TEST_F(PhysicsWorldTest, LongFrameAdvancesAtMostTenSubSteps) {
    world.dynamicsWorld->stepSimulation(0.5f, 10, subStep);

    // Ten sub-steps of 1/60 s: 1/6 s of fall rather than 0.5 s.
    EXPECT_NEAR(-10.0f / 6.0f, world.marbleBody->getLinearVelocity().y(), 1e-4);
    const float fallen = 10.0f * subStep * subStep * (10 * 11 / 2);  // semi-implicit Euler
    EXPECT_NEAR(5.0f - fallen, marblePosition().y, 1e-3);
    EXPECT_NEAR(10.0f - 10.0f * subStep, marblePosition().x, 1e-3);
}

// A still marble let go just above (x, z): the height it settles at after a second.
float settledHeightOfMarbleDroppedAt(PhysicsWorld& world, float x, float z) {
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(x, 1.0f, z));
    world.marbleBody->setWorldTransform(at);
    world.marbleBody->getMotionState()->setWorldTransform(at);
    world.marbleBody->setLinearVelocity(btVector3(0, 0, 0));
    world.marbleBody->setAngularVelocity(btVector3(0, 0, 0));
    for (int i = 0; i < 60; ++i) world.dynamicsWorld->stepSimulation(subStep, 10, subStep);
    return world.marbleBody->getWorldTransform().getOrigin().y();
}

glm::mat4 placedAt(float x, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, z)); }

// Pieces of one kind collide through one shape. Scaling one (as the editor does)
// scales that piece's collision only, where it is drawn; its neighbours keep theirs.
TEST_F(PhysicsWorldTest, PiecesOfOneKindShareOneShapeAndScalingOneLeavesTheOthersAlone) {
    int loads = 0;
    const auto load = [&loads] {
        ++loads;
        return square(1);
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i, world.addSharedTrackBody("square", placedAt(10.0f * i, 20), load));
    EXPECT_EQ(1, loads);
    EXPECT_EQ(1u, world.liveTrackShapes());
    EXPECT_EQ(world.trackBodies[0]->getCollisionShape(), world.trackBodies[2]->getCollisionShape());

    const glm::mat4 grown = glm::scale(placedAt(10, 20), glm::vec3(3, 1, 3));
    world.setTrackTransform(1, grown);
    expectMatrixNear(grown, world.getTrackModelMatrix(1), 1e-6f);
    EXPECT_EQ(world.trackBodies[0]->getCollisionShape(), world.trackBodies[2]->getCollisionShape());

    const float onPiece = 0.25f;
    struct Case {
        float x, z;
        bool held;
    };
    const Case cases[] = {
        {0.5f, 20.5f, true}, {20.5f, 19.5f, true},  // the neighbours, as before
        {2.5f, 20.0f, false},                        // beyond a neighbour's unscaled edge
        {12.5f, 22.5f, true},                        // on the grown piece, outside its unscaled square
        {13.5f, 20.0f, false},                       // beyond the grown piece's edge
    };
    for (const Case& c : cases) {
        const float height = settledHeightOfMarbleDroppedAt(world, c.x, c.z);
        if (c.held) {
            EXPECT_NEAR(onPiece, height, 0.02f) << "at " << c.x << ", " << c.z;
        } else {
            EXPECT_LT(height, -1.0f) << "at " << c.x << ", " << c.z;
        }
    }

    // Back to its own size: the shared shape again, and the grown area is gone.
    world.setTrackTransform(1, placedAt(10, 20));
    EXPECT_EQ(world.trackBodies[0]->getCollisionShape(), world.trackBodies[1]->getCollisionShape());
    EXPECT_LT(settledHeightOfMarbleDroppedAt(world, 12.5f, 22.5f), -1.0f);
    EXPECT_NEAR(onPiece, settledHeightOfMarbleDroppedAt(world, 10.5f, 20.5f), 0.02f);
}

// Removing the course (the editor's way of deleting pieces) frees each shared
// shape with its last body; the next course loads and collides afresh.
TEST_F(PhysicsWorldTest, ASharedShapeGoesWithItsLastBodyAndTheNextCourseLoadsItAgain) {
    int loads = 0;
    const auto load = [&loads] {
        ++loads;
        return square(1);
    };
    world.addSharedTrackBody("square", placedAt(0, 20), load);
    world.addSharedTrackBody("square", glm::scale(placedAt(10, 20), glm::vec3(2)), load);
    world.addSharedTrackBody("other", placedAt(20, 20), [] { return square(2); });
    EXPECT_EQ(2u, world.liveTrackShapes());

    world.removeAllTrackBodies();
    EXPECT_EQ(0u, world.liveTrackShapes());
    runFrames(3);  // nothing in the world still refers to the freed shapes

    EXPECT_EQ(0, world.addSharedTrackBody("square", placedAt(0, 20), load));
    EXPECT_EQ(2, loads);
    EXPECT_NEAR(0.25f, settledHeightOfMarbleDroppedAt(world, 0.5f, 20.5f), 0.02f);
}

// A course raced on a worker while the game thread edits its own: two worlds
// filling from one cache on two threads read each file once and collide
// through the same shape.
TEST(PhysicsWorldSharing, WorldsOnTwoThreadsShareOneCacheOfShapes) {
    auto shapes = std::make_shared<TrackShapeCache>();
    PhysicsWorld edited(shapes);
    PhysicsWorld raced(shapes);
    std::atomic<int> loads{0};
    const auto load = [&loads] {
        ++loads;
        return square(1);
    };
    const int pieces = 200;
    const auto fill = [&](PhysicsWorld& world) {
        for (int i = 0; i < pieces; ++i) world.addSharedTrackBody(i % 2 ? "odd" : "even", placedAt(3.0f * i, 0), load);
    };
    std::thread worker(fill, std::ref(raced));
    fill(edited);
    worker.join();

    EXPECT_EQ(2, loads.load());
    EXPECT_EQ(2u, edited.liveTrackShapes());
    EXPECT_EQ(2u, raced.liveTrackShapes());
    for (int i = 0; i < pieces; ++i) {
        EXPECT_EQ(edited.trackBodies[i]->getCollisionShape(), raced.trackBodies[i]->getCollisionShape()) << i;
    }

    // Each world's bodies hold the shapes: emptying one leaves the other's in place.
    edited.removeAllTrackBodies();
    EXPECT_EQ(2u, raced.liveTrackShapes());
    raced.removeAllTrackBodies();
    EXPECT_EQ(0u, shapes->live());
}

}  // namespace
}  // namespace pelk
