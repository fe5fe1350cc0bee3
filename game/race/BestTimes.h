#pragma once

namespace pelk {

// The best times that mean something other than a raced time.
// A course whose file records no best time (or 0) is raced against this: any finish wins.
constexpr double noBestTime = 10000000.0;
// What C resets the best time to, for testing the win and lose screens (04:15:55).
constexpr double resetBestTime = 255555.0;

}  // namespace pelk
