#pragma once

namespace pelk {

// Tells once when the marble drops below the course, and is ready again when
// the marble is back above it (a new race puts it there).
class FallWatch {
public:
    // floor: a height a little below the lowest track piece.
    explicit FallWatch(float floor) : floor_(floor) {}

    // The marble's height this frame; true on the frame it passes below the floor.
    bool update(float height);
    // Below the floor at the last update.
    bool below() const { return below_; }

private:
    float floor_;
    bool below_ = false;
};

}  // namespace pelk
