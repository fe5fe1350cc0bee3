#pragma once
// Small deterministic generator for the pictures: the standard distributions
// differ between library versions, this does not.
#include <cstdint>

namespace pelk::imagegen {

class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t next();
    float uniform();  // [0, 1)
    float range(float low, float high) { return low + (high - low) * uniform(); }

private:
    std::uint32_t state_;
};

}  // namespace pelk::imagegen
