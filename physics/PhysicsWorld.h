#pragma once
#include "physics/SteppedDynamicsWorld.h"
#include "platform/SharedCache.h"

#include <glm/glm.hpp>

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelk {

class TrackShape;

// Collision shapes by key (a piece's collision file); worlds that share one
// (a course raced on a worker beside the one being edited) share their shapes.
using TrackShapeCache = SharedCache<std::string, TrackShape>;

// The Bullet world: one dynamic marble, a ground plane at y = -5 and one
// kinematic triangle-mesh body per track piece (piece i owns body i).
class PhysicsWorld {
public:
    // Without a cache of shapes the world keeps one of its own.
    explicit PhysicsWorld(std::shared_ptr<TrackShapeCache> shapes = nullptr);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void createGroundBody();
    void createMarbleBody();  // the first marble at (10, 5, 0)
    // Where Enter drops the marble (the first ramp lies under it, a metre in).
    static constexpr float restartX = -0.88f, restartY = 65.8f, restartZ = 21.2f;
    static constexpr float marbleRadius = 0.25f;
    void resetMarble();       // a fresh marble at the restart position
    glm::mat4 getMarbleModelMatrix() const;

    // Three vertices per triangle in the piece's own coordinates; an incomplete
    // last triple is ignored. Returns the body's index, even for a list without triangles.
    int addTrackBody(std::vector<glm::vec3> vertices, glm::mat4 model);
    // The same, with the collision shape shared by every live body of the same
    // key (a piece's collision file): load runs only when no such body lives
    // (or the last load gave no triangles).
    int addSharedTrackBody(const std::string& key, glm::mat4 model,
                           const std::function<std::vector<glm::vec3>()>& load);
    // A model matrix whose axes are not unit length (a piece the editor scaled)
    // poses the body by its unit axes and scales a wrapper of the shared shape:
    // Bullet inverts a body's basis by transposing it, so a scaled basis would
    // put the marble in the wrong place. The matrix comes back as given.
    glm::mat4 getTrackModelMatrix(int index) const;
    void setTrackTransform(int index, glm::mat4 model);
    void removeAllTrackBodies();
    // Shared collision shapes alive now: one per kind of piece, however many pieces
    // (in every world that shares the cache).
    std::size_t liveTrackShapes() const;

    // Column-major model matrix <-> Bullet transform (row 3 ignored, no orthonormalisation).
    static btTransform toTransform(const glm::mat4& model);
    static glm::mat4 toMatrix(const btTransform& transform);

    btDbvtBroadphase* broadphase = nullptr;
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    SteppedDynamicsWorld* dynamicsWorld = nullptr;
    btStaticPlaneShape* groundShape = nullptr;
    btSphereShape* marbleShape = nullptr;
    btRigidBody* groundBody = nullptr;
    btRigidBody* marbleBody = nullptr;
    std::vector<btRigidBody*> trackBodies;

private:
    void releaseBody(btRigidBody*& body);
    int addTrackBodyWithShape(std::shared_ptr<TrackShape> shape, const glm::mat4& model);
    std::vector<std::shared_ptr<TrackShape>> trackShapes;  // parallel to trackBodies
    // Parallel too: the body's own scaled view of its shape (null while unscaled) and its axes' lengths.
    std::vector<std::unique_ptr<btScaledBvhTriangleMeshShape>> scaledShapes;
    std::vector<glm::vec3> trackScales;
    // The bodies own their shapes, the last one's removal frees it.
    std::shared_ptr<TrackShapeCache> shapeCache;
};

}  // namespace pelk
