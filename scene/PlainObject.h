#pragma once
#include "scene/SceneObject.h"

namespace pelk::scene {

// A scene object that is nothing but the base's slots (the mesh readers among them):
// for whoever reads a mesh without being a placed object (a kind's look, a test).
class PlainObject : public SceneObject {
public:
    PlainObject() : SceneObject(glm::mat4(1.0f)) {}
    void update(float) override {}
    void draw() override {}
    void drawDepth() override {}
};

}  // namespace pelk::scene
