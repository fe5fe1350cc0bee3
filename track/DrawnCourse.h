#pragma once
#include "scene/SceneObject.h"
#include "track/Ring.h"

#include <memory>
#include <vector>

namespace pelk {

// The course's drawn pieces and rings, owned: piece i owns physics body i; a ring's
// position in the list is its index. The controller's live course fills and edits both;
// everyone else reads them. A piece never touches the physics world when it goes.
struct DrawnCourse {
    std::vector<std::unique_ptr<scene::SceneObject>> pieces;
    std::vector<std::unique_ptr<scene::Ring>> rings;
};

}  // namespace pelk
