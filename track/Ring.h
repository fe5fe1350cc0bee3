#pragma once
#include "scene/SceneObject.h"
#include "track/ObjectLook.h"

#include <memory>

namespace pelk::scene {

class CourseLooks;

// A collectible ring: a torus with no physics body. Its position (model matrix
// column 3) is what the referee measures against the marble. Every ring draws the
// same shared buffers and picture, through its look when the game has one.
class Ring : public SceneObject {
public:
    // looks may be null: no window, no drawing.
    Ring(const glm::mat4& model, const CourseLooks* looks);
    ~Ring() override;

    void update(float deltaTime) override;  // spins 90 degrees per second about its own +Y
    void draw() override;
    void drawDepth() override;
    // Where it is drawn: its placement, lifted by the editor's bob of the selection.
    glm::mat4 drawnPose() const;

    std::unique_ptr<ObjectLook> look;  // null without looks
    float lift = 0.0f;  // drawn only: the pickup and the course keep the placement
};

}  // namespace pelk::scene
