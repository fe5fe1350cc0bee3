#pragma once
#include "scene/SceneObject.h"

namespace pelk::scene {

// The mesh readers live on scene objects: this one is nothing but them, for whoever
// reads a mesh without being a placed object (a kind's look, a tool).
class MeshFileReader : public SceneObject {
public:
    MeshFileReader() : SceneObject(glm::mat4(1.0f)) {}
    void update(float) override {}
    void draw() override {}
    void drawDepth() override {}
};

}  // namespace pelk::scene
