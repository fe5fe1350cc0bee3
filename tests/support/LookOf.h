#pragma once
// What a drawn piece or ring of the game looks like, for tests that check its GL
// resources. Fails the test (and gives null) when the object has no look of that kind.
#include "effects/PieceLook.h"
#include "effects/RingLook.h"
#include "track/Ring.h"
#include "track/Track.h"

#include <gtest/gtest.h>

namespace pelk::test {

inline const PieceLook* lookOf(const scene::Track& piece) {
    const auto* look = dynamic_cast<const PieceLook*>(piece.look.get());
    EXPECT_NE(look, nullptr) << "piece " << piece.getName() << " has no piece look";
    return look;
}

inline const RingLook* lookOf(const scene::Ring& ring) {
    const auto* look = dynamic_cast<const RingLook*>(ring.look.get());
    EXPECT_NE(look, nullptr) << "a ring has no ring look";
    return look;
}

}  // namespace pelk::test
