#pragma once
// Invariant checks for the fuzz targets: a broken one is a crash libFuzzer
// records with the input that caused it.
#include <cmath>
#include <cstdio>

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            __builtin_trap();                                                            \
        }                                                                                \
    } while (0)

namespace pelk::fuzz {

inline bool finite(float value) { return std::isfinite(value); }

}  // namespace pelk::fuzz
