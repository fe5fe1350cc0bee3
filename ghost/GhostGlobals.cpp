#include "ghost/GhostGlobals.h"

namespace pelk {

ghost::Ghost* raceGhost = nullptr;

}  // namespace pelk
