#include "replay/ReplayRace.h"

#include "ghost/CourseDigest.h"

namespace pelk::replay {

ReplayRace::ReplayRace(const Course& course) : world(course, RaceDriver::HandsOff) {}

const GameEvents& ReplayRace::step(double dt) {
    // The world counts only the time it is stepped by: nothing else moves its clocks.
    return world.simulation.step(dt);
}

std::uint64_t ReplayRace::courseDigest() const { return ghost::courseDigest(world.drawn); }

bool ReplayRace::racing() const {
    return world.referee.state == GameState::Playing && !world.controls.editor().editMode;
}

}  // namespace pelk::replay
