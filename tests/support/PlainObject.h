#pragma once
// The slots of the scene object base are what the game calls; a minimal
// concrete object reaches them.
#include "scene/SceneObject.h"

namespace pelk::test {

class PlainObject : public scene::SceneObject {
public:
    PlainObject() : SceneObject(glm::mat4(1.0f)) {}
    void update(float) override {}
    void draw() override {}
    void drawDepth() override {}
};

}  // namespace pelk::test
