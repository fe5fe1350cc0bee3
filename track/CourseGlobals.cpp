/*
 * Defines the two course lists, both empty until something fills them.
 */
#include "track/CourseGlobals.h"

namespace pelk {

std::vector<scene::SceneObject*> trackList;
std::vector<scene::Ring*> ringList;

}  // namespace pelk
