#include "replay/ReplayRace.h"

#include "ghost/CourseDigest.h"
#include "platform/Clock.h"

#include <cmath>

namespace pelk::replay {

ReplayRace::ReplayRace(const Course& course) : world(course, RaceDriver::HandsOff) {}

const GameEvents& ReplayRace::step(double dt) {
    // The race clock reads the clock source: it moves by each frame's whole milliseconds,
    // so a race's times do not depend on how long the world ran before it.
    const double seconds = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    world.clock.time += seconds;
    world.clock.ticks += static_cast<std::uint32_t>(std::llround(std::fmin(seconds, 3600.0) * 1000.0));
    platform::ClockSource* previous = platform::clockSource();
    platform::setClockSource(&world.clock);
    const GameEvents& events = world.simulation.step(dt);
    platform::setClockSource(previous);
    return events;
}

std::uint64_t ReplayRace::courseDigest() const { return ghost::courseDigest(world.pieces, world.rings); }

bool ReplayRace::racing() const { return world.referee.state == GameState::Playing && !world.controls.editMode; }

}  // namespace pelk::replay
