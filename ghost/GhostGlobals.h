#pragma once

namespace pelk::ghost {
class Ghost;
}  // namespace pelk::ghost

namespace pelk {

// The best run of the course: recorded, stored beside the track, raced against.
// Made and released by game setup and teardown.
extern ghost::Ghost* raceGhost;

}  // namespace pelk
