#pragma once
#include <vector>

namespace pelk {

namespace scene {
class SceneObject;
class Ring;
}  // namespace scene

// The course: piece i owns physics body i; a ring's position in the list is its index.
// The controller fills and edits both; game teardown releases what they hold.
extern std::vector<scene::SceneObject*> trackList;
extern std::vector<scene::Ring*> ringList;

}  // namespace pelk
