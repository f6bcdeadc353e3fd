#pragma once

#include <cstdint>

namespace vp {

// The shared pseudo-random generator. Seeded from the system unless Seed is called (--seed
// makes runs repeatable).
class Random {
  public:
    static void Seed(std::uint64_t seed);
    static void SeedFromSystem();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1).
    static float Value();
};

}  // namespace vp
