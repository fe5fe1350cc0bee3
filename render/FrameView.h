#pragma once
// What a frame is drawn from, as the frame's update left it: the renderer draws this and
// the objects it was built with, and keeps no camera of its own.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace pelk {

struct FrameView {
    // The controller's camera.
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // The race display's values.
    double frameSeconds = 0.0;              // F-stats show its inverse
    bool paused = false;                    // the overlay says what acts
    std::vector<std::string> optionsLines;  // O: the options screen's lines while it is open
    std::string watchingLabel;              // "Replay 4x" while a best run is watched
};

}  // namespace pelk
