#pragma once
#include "scene/SceneObject.h"
#include "track/ObjectLook.h"

#include <memory>
#include <string>

namespace pelk {
class PhysicsWorld;
}  // namespace pelk

namespace pelk::scene {

class CourseLooks;

// One prefabricated course piece: solid in the physics world through the triangles of
// basePath + ".stl", placed by modelMatrix, and drawn by its kind's look (basePath +
// ".obj") when the game has one. Pieces of one kind share their collision shape; each
// has its own model matrix and body.
class Track : public SceneObject {
public:
    // looks may be null: no window, no drawing.
    Track(const glm::mat4& model, const CourseLooks* looks, PhysicsWorld* physics, std::string basePath);
    ~Track() override;

    void update(float deltaTime) override;  // nothing: only the editor moves pieces
    void draw() override;                   // lit from straight above its origin
    void drawDepth() override;
    float boundingRadius() const override;  // its look's; 0 without one (it draws nothing)
    std::string getName() const { return name; }
    // Its body again, last in the physics world (after the world dropped every track body).
    void addBody();
    // Where it is drawn: its placement, lifted by the editor's bob of the selection.
    glm::mat4 drawnPose() const;

    std::unique_ptr<ObjectLook> look;  // null without looks
    PhysicsWorld* physics = nullptr;
    int bodyIndex = -1;
    std::string name;
    float lift = 0.0f;  // drawn only: the body and the course keep the placement

private:
    // Where its look came from; its collision mesh is read through its setup files.
    const CourseLooks* looks = nullptr;
    std::string basePath;
};

}  // namespace pelk::scene
