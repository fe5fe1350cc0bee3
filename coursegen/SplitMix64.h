#pragma once
// A tiny seeded generator with the same output on every platform and compiler;
// the standard library's distributions are implementation-defined.
#include <cstdint>

namespace pelk::coursegen {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. bound-1; the modulo bias is far below anything a layout could show.
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }

private:
    std::uint64_t state;
};

}  // namespace pelk::coursegen
