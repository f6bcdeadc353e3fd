#pragma once

#include <cstdint>

namespace vp {

// The shared pseudo-random generator. Seeded from the system unless Seed is called (--seed
// makes runs repeatable). The engine is the standard 64-bit Mersenne Twister and the draws below
// are our own code, so a seed gives the same sequence with any compiler or standard library.
// Main thread only.
class Random {
  public:
    static void Seed(std::uint64_t seed);
    // A fresh seed from the system's entropy source (also what a run starts with).
    static void SeedFromSystem();
    // The seed last given to Seed or drawn by SeedFromSystem, so that a run can be repeated.
    static std::uint64_t CurrentSeed();
    // An integer in [minInclusive, maxExclusive), every value equally likely (rejection
    // sampling, no modulo bias); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [0, 1), a multiple of 2^-24.
    static float Value();
};

}  // namespace vp
