#pragma once
// A piece's collision shape: its triangles and their BVH, or an empty shape for
// a list without triangles (a BVH over none is invalid). Owns both. Immutable
// once made, so every body of one kind can collide through the same one.
#include <glm/glm.hpp>

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace pelk {

class TrackShape {
public:
    // Three vertices per triangle; an incomplete last triple is ignored.
    explicit TrackShape(const std::vector<glm::vec3>& vertices);
    ~TrackShape();  // the shape, then the triangles it reads
    TrackShape(const TrackShape&) = delete;
    TrackShape& operator=(const TrackShape&) = delete;

    btCollisionShape* shape() const { return collisionShape; }
    bool hasTriangles() const { return mesh != nullptr; }

private:
    btTriangleMesh* mesh = nullptr;
    btCollisionShape* collisionShape = nullptr;
};

}  // namespace pelk
