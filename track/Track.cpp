#include "track/Track.h"

#include "physics/PhysicsWorld.h"
#include "track/CourseLooks.h"

#include <utility>

namespace pelk::scene {

Track::Track(const glm::mat4& model, const CourseLooks* courseLooks, PhysicsWorld* world, std::string path)
    : SceneObject(model), physics(world), looks(courseLooks), basePath(std::move(path)) {
    const std::size_t slash = basePath.rfind('/');
    name = slash == std::string::npos ? basePath : basePath.substr(slash + 1);

    // Neither read is checked: a missing mesh draws nothing, a missing collision
    // file gives a body without triangles; either way piece i keeps body i. The look
    // reads its mesh first, as the body reads its triangles after.
    if (looks) look = looks->piece(basePath);
    addBody();
}

void Track::addBody() {
    MeshFileCache* files = looks ? looks->setupFiles() : nullptr;
    bodyIndex = physics->addSharedTrackBody(basePath + ".stl", modelMatrix, [this, files] {
        std::vector<glm::vec3> collisionVertices;
        loadStlPositions(basePath + ".stl", collisionVertices, files);
        return collisionVertices;
    });
}

glm::mat4 Track::drawnPose() const {
    glm::mat4 pose = modelMatrix;
    pose[3].y += lift;
    return pose;
}

// The body belongs to the physics world, which releases it.
Track::~Track() = default;

// Only the editor moves a piece, and it re-poses the body itself.
void Track::update(float) {}

void Track::draw() {
    const glm::mat4 pose = drawnPose();
    if (look) look->draw(pose, glm::vec3(pose[3]) + glm::vec3(0.0f, 6.0f, 0.0f));
}

void Track::drawDepth() {
    if (look) look->drawDepth();
}

float Track::boundingRadius() const { return look ? look->radius() : 0.0f; }

}  // namespace pelk::scene
