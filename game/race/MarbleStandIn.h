#pragma once
#include "scene/SceneObject.h"

namespace pelk {

// The marble where nothing is drawn (a private race, a test): only its model matrix,
// which the simulation sets from the rigid body and the race rules measure.
class MarbleStandIn : public scene::SceneObject {
public:
    MarbleStandIn() : SceneObject(glm::mat4(1.0f)) {}
    void update(float) override {}
    void draw() override {}
    void drawDepth() override {}
};

}  // namespace pelk
