/*
 * Turns a flat vertex list into a static Bullet collision shape, a BVH over triangles when there
 * are some.
 */
#include "physics/TrackShape.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <memory>

namespace pelk {

TrackShape::TrackShape(const std::vector<glm::vec3>& vertices) {
    auto triangles = std::make_unique<btTriangleMesh>(true, true);
    // Adding to i, not subtracting from size(), avoids unsigned wraparound on an empty list. Seven
    // vertices give triangles at 0 and 3; the seventh is dropped.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const glm::vec3& a = vertices[i];
        const glm::vec3& b = vertices[i + 1];
        const glm::vec3& c = vertices[i + 2];
        triangles->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
    }
    if (triangles->getNumTriangles() > 0) {
        collisionShape = new btBvhTriangleMeshShape(triangles.get(), true, true);
        mesh = triangles.release();
    } else {
        // Nothing collides with it, but its body still holds its index.
        collisionShape = new btEmptyShape();
    }
}

TrackShape::~TrackShape() {
    delete collisionShape;
    delete mesh;
}

}  // namespace pelk
