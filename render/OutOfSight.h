#pragma once
// Whether a mesh can leave a pixel in the view: shared by the race frame and the editor's
// outlines, which send nothing the camera cannot see.
#include "scene/ViewFrustum.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace pelk {

// The longest axis a model matrix stretches by.
inline float largestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

// A mesh whose whole bounding sphere lies outside the view would leave no pixel.
inline bool outOfSight(const ViewFrustum& frustum, const glm::mat4& model, float meshRadius) {
    return frustum.testSphere(glm::vec3(model[3]), meshRadius * largestScale(model)) == Outside;
}

}  // namespace pelk
