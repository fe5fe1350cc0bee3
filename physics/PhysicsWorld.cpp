/*
 * Builds a Bullet world and owns what is put in it: ground, marble and track pieces, with their
 * motion states. A piece is known by its index into four lists that grow and empty together: body,
 * shared shape, scaling wrapper and scale. Callers give a piece one model matrix;
 * setTrackTransform splits it into a pose for the motion state and a scale for the wrapper, and
 * getTrackModelMatrix joins them again. Poses pass through motion states in both directions, so
 * the drawn and the simulated objects agree.
 */
#include "physics/PhysicsWorld.h"

#include "physics/TrackShape.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <utility>

namespace pelk {

namespace {

const btScalar marbleMass = 1.0f;

btTransform startTransform(const btVector3& origin) {
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(origin);
    return transform;
}

}  // namespace

namespace {
// Bullet 2.8x combined rolling friction as the product of both bodies' values,
// so the marble (0) rolls freely on a piece (0.5). Bullet 3 mixes rolling with
// sliding friction instead, which stops a rolling marble on any level piece.
btScalar combineRollingFriction(const btCollisionObject* body0, const btCollisionObject* body1) {
    const btScalar maxRollingFriction = 10.f;
    return btClamped(body0->getRollingFriction() * body1->getRollingFriction(), -maxRollingFriction,
                     maxRollingFriction);
}
}  // namespace

// Worlds given the same cache can share triangle shapes; a null pointer gives this world a cache
// of its own.
PhysicsWorld::PhysicsWorld(std::shared_ptr<TrackShapeCache> shapes)
    : shapeCache(shapes ? std::move(shapes) : std::make_shared<TrackShapeCache>()) {
    // This is a global of Bullet, not a setting of this world, so it applies to each world in the
    // process.
    gCalculateCombinedRollingFrictionCallback = combineRollingFriction;
    broadphase = new btDbvtBroadphase();
    collisionConfiguration = new btDefaultCollisionConfiguration();
    dispatcher = new btCollisionDispatcher(collisionConfiguration);
    solver = new btSequentialImpulseConstraintSolver();
    dynamicsWorld = new SteppedDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
    dynamicsWorld->setGravity(btVector3(0, -10, 0));
}

// Bodies leave while the world still exists, because releaseBody calls into it, and each shape is
// deleted only after the body that uses it.
PhysicsWorld::~PhysicsWorld() {
    releaseBody(marbleBody);
    delete marbleShape;
    marbleShape = nullptr;
    releaseBody(groundBody);
    delete groundShape;
    groundShape = nullptr;
    removeAllTrackBodies();

    // The world refers to the other four parts, so it goes first.
    delete dynamicsWorld;
    delete broadphase;
    delete collisionConfiguration;
    delete dispatcher;
    delete solver;
}

// Takes the pointer by reference so that it ends as null, which makes a second call harmless.
// Bullet does not own the motion state, so it is deleted here; the collision shape is left to the
// caller, since track pieces may share theirs.
void PhysicsWorld::releaseBody(btRigidBody*& body) {
    if (!body) return;
    dynamicsWorld->removeRigidBody(body);
    delete body->getMotionState();
    delete body;
    body = nullptr;
}

void PhysicsWorld::createGroundBody() {
    // The plane passes through its body's own origin, so the motion state below sets the ground
    // height: y = -5. Mass 0 makes the body static.
    groundShape = new btStaticPlaneShape(btVector3(0, 1, 0), 0);
    auto* motionState = new btDefaultMotionState(startTransform(btVector3(0, -5, 0)));
    btRigidBody::btRigidBodyConstructionInfo info(0, motionState, groundShape, btVector3(0, 0, 0));
    info.m_rollingFriction = 0.5f;
    info.m_restitution = 0.1f;
    groundBody = new btRigidBody(info);
    dynamicsWorld->addRigidBody(groundBody);
}

// Overwrites marbleShape and marbleBody without releasing them, so it is for a world that has no
// marble yet; resetMarble replaces an existing one.
void PhysicsWorld::createMarbleBody() {
    marbleShape = new btSphereShape(marbleRadius);
    btVector3 inertia(0, 0, 0);
    // Without this the inertia would stay zero, which Bullet takes as a body that cannot be
    // turned, and the marble would slide instead of roll.
    marbleShape->calculateLocalInertia(marbleMass, inertia);
    auto* motionState = new btDefaultMotionState(startTransform(btVector3(10, 5, 0)));
    btRigidBody::btRigidBodyConstructionInfo info(marbleMass, motionState, marbleShape, inertia);
    info.m_restitution = 0.8f;
    marbleBody = new btRigidBody(info);
    dynamicsWorld->addRigidBody(marbleBody);
    marbleBody->setLinearVelocity(btVector3(-1, 0, 0));
}

// The old body is deleted, so a marbleBody pointer kept from before the call is no longer valid.
// Works without an earlier marble too, as releasing and deleting null do nothing.
void PhysicsWorld::resetMarble() {
    // A new body rather than a re-posed one: no spin, force or contact history survives.
    releaseBody(marbleBody);
    delete marbleShape;

    marbleShape = new btSphereShape(marbleRadius);
    btVector3 inertia(0, 0, 0);
    marbleShape->calculateLocalInertia(marbleMass, inertia);
    auto* motionState = new btDefaultMotionState(startTransform(btVector3(restartX, restartY, restartZ)));
    btRigidBody::btRigidBodyConstructionInfo info(marbleMass, motionState, marbleShape, inertia);
    info.m_friction = 1.5f;
    // Bullet multiplies the restitution of both bodies: against the ground this gives 0.2 * 0.1 =
    // 0.02, where the marble from createMarbleBody gets 0.8 * 0.1 = 0.08.
    info.m_restitution = 0.2f;
    marbleBody = new btRigidBody(info);
    dynamicsWorld->addRigidBody(marbleBody);
    marbleBody->setLinearVelocity(btVector3(-1, 0, 0));
}

// Reads the motion state rather than the body, because Bullet writes the pose interpolated for the
// frame there. Needs a marble to exist.
glm::mat4 PhysicsWorld::getMarbleModelMatrix() const {
    btTransform transform;
    marbleBody->getMotionState()->getWorldTransform(transform);
    return toMatrix(transform);
}

// Builds a shape for this piece alone, without the cache; addSharedTrackBody is the way to share
// one.
int PhysicsWorld::addTrackBody(std::vector<glm::vec3> vertices, glm::mat4 model) {
    auto shape = std::make_shared<TrackShape>(vertices);
    vertices.clear();
    return addTrackBodyWithShape(std::move(shape), model);
}

// The key must stand for the geometry alone. Scale does not belong in it, since each piece gets
// its own wrapper around the shared shape.
int PhysicsWorld::addSharedTrackBody(const std::string& key, glm::mat4 model,
                                     const std::function<std::vector<glm::vec3>()>& load) {
    std::shared_ptr<TrackShape> shape = shapeCache->obtain(
        key, [&load] { return std::make_unique<TrackShape>(load()); },
        // An unreadable file is not kept: the next piece reads (and reports) it again, as it would alone.
        [](const TrackShape& made) { return made.hasTriangles(); });
    return addTrackBodyWithShape(std::move(shape), model);
}

int PhysicsWorld::addTrackBodyWithShape(std::shared_ptr<TrackShape> shape, const glm::mat4& model) {
    btTransform identity;
    identity.setIdentity();
    auto* motionState = new btDefaultMotionState(identity);
    btRigidBody::btRigidBodyConstructionInfo info(0, motionState, shape->shape(), btVector3(0, 0, 0));
    info.m_rollingFriction = 0.5f;
    auto* body = new btRigidBody(info);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet does not poll the motion state of a sleeping kinematic body, so a piece allowed to
    // sleep would miss later moves.
    body->setActivationState(DISABLE_DEACTIVATION);
    // The four lists must all have their new entry before setTrackTransform runs, as it reads each
    // of them at this index.
    trackBodies.push_back(body);
    trackShapes.push_back(std::move(shape));
    scaledShapes.emplace_back();
    trackScales.emplace_back(1.0f);
    const int index = static_cast<int>(trackBodies.size()) - 1;
    // Kinematic bodies take their pose from the motion state at each step.
    setTrackTransform(index, model);
    // Added last, so the body enters the broadphase with its final shape, wrapped or not, and has
    // no cached pairs to clear.
    dynamicsWorld->addRigidBody(body);
    return index;
}

glm::mat4 PhysicsWorld::getTrackModelMatrix(int index) const {
    btTransform transform;
    trackBodies[index]->getMotionState()->getWorldTransform(transform);
    glm::mat4 model = toMatrix(transform);
    if (scaledShapes[index]) {
        // Only the three axis columns are scaled; the position in column 3 was stored unchanged.
        // Pieces without a wrapper skip this and return the stored matrix.
        for (int c = 0; c < 3; ++c) model[c] *= trackScales[index][c];
    }
    return model;
}

// Works on a copy of the matrix, since the axes are divided in place when the piece is scaled. An
// x axis of (0, 0, -2) has length 2, so the pose keeps (0, 0, -1) and the wrapper gets 2 for x.
void PhysicsWorld::setTrackTransform(int index, glm::mat4 model) {
    btRigidBody* body = trackBodies[index];
    const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])));
    // Turning alone leaves the axes within rounding of unit length; those matrices go to Bullet as they are.
    const float tolerance = 1e-5f;
    const bool scaled = std::abs(scale.x - 1.0f) > tolerance || std::abs(scale.y - 1.0f) > tolerance ||
                        std::abs(scale.z - 1.0f) > tolerance;
    // A shape without triangles has nothing to scale; neither has a degenerate axis.
    const bool wrap = scaled && trackShapes[index]->hasTriangles() && scale.x > 0.0f && scale.y > 0.0f &&
                      scale.z > 0.0f;
    btCollisionShape* const before = body->getCollisionShape();
    // Needed beside the pointer comparison further down: a wrapper that only changes its scale
    // remains the same object, so the pointer alone would not show the change.
    const bool rescaled = wrap && trackScales[index] != scale;
    // Keeps a wrapper no longer in use alive until the function returns, after the cached contacts
    // made with it have been cleared.
    std::unique_ptr<btScaledBvhTriangleMeshShape> retired;
    if (wrap) {
        for (int c = 0; c < 3; ++c) model[c] /= scale[c];
        const btVector3 scaling(scale.x, scale.y, scale.z);
        if (!scaledShapes[index]) {
            // The cast relies on hasTriangles(), which wrap includes. The wrapper borrows the
            // shared triangle tree, so other pieces using the same shape keep their own size.
            auto* shared = static_cast<btBvhTriangleMeshShape*>(trackShapes[index]->shape());
            scaledShapes[index] = std::make_unique<btScaledBvhTriangleMeshShape>(shared, scaling);
        } else {
            scaledShapes[index]->setLocalScaling(scaling);
        }
        body->setCollisionShape(scaledShapes[index].get());
        trackScales[index] = scale;
    } else if (scaledShapes[index]) {
        body->setCollisionShape(trackShapes[index]->shape());
        // Leaves the list entry null, which tells getTrackModelMatrix that there is no scale to
        // multiply back in.
        retired = std::move(scaledShapes[index]);
        trackScales[index] = glm::vec3(1.0f);
    }
    // Contacts cached against the old shape or scale must not outlive it.
    if (body->getBroadphaseHandle() && (rescaled || body->getCollisionShape() != before)) {
        dynamicsWorld->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                                      dispatcher);
    }
    // The body itself takes the new pose at the next step, while getTrackModelMatrix returns it at
    // once.
    body->getMotionState()->setWorldTransform(toTransform(model));
}

// Ends the validity of all indices handed out so far; the next piece added gets index 0 again.
void PhysicsWorld::removeAllTrackBodies() {
    for (btRigidBody*& body : trackBodies) releaseBody(body);
    trackBodies.clear();
    // After the bodies that read them, the wrappers before what they wrap; the
    // last reference frees each shared shape.
    scaledShapes.clear();
    trackScales.clear();
    trackShapes.clear();
}

// Asks the cache, so shapes built by addTrackBody are not counted.
std::size_t PhysicsWorld::liveTrackShapes() const { return shapeCache->live(); }

btTransform PhysicsWorld::toTransform(const glm::mat4& model) {
    // glm indexes by column first, while this constructor takes its values row by row, so each
    // source line below gathers one row from three columns. Passing the columns in order would
    // give the transposed, and so the opposite, rotation.
    btMatrix3x3 basis(model[0][0], model[1][0], model[2][0],
                      model[0][1], model[1][1], model[2][1],
                      model[0][2], model[1][2], model[2][2]);
    return btTransform(basis, btVector3(model[3][0], model[3][1], model[3][2]));
}

glm::mat4 PhysicsWorld::toMatrix(const btTransform& transform) {
    const btMatrix3x3& basis = transform.getBasis();
    const btVector3& origin = transform.getOrigin();
    glm::mat4 model(1.0f);
    for (int c = 0; c < 3; ++c) {
        // The reverse of toTransform: Bullet's basis is indexed row first, the glm matrix column
        // first.
        for (int r = 0; r < 3; ++r) model[c][r] = static_cast<float>(basis[r][c]);
        model[c][3] = 0.0f;
    }
    model[3] = glm::vec4(origin.x(), origin.y(), origin.z(), 1.0f);
    return model;
}

}  // namespace pelk
