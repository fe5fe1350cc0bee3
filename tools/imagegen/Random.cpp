/*
 * Steps a 32-bit state by shifts and exclusive-ors; uniform() keeps the top 24 bits, which a float
 * holds exactly, so it stays below 1.
 */
#include "tools/imagegen/Random.h"

namespace pelk::imagegen {

std::uint32_t Random::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }

}  // namespace pelk::imagegen
