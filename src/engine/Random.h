#pragma once

#include <cstdint>

#include "engine/RandomGenerator.h"

namespace vp {

// The shared pseudo-random generator. Seeded from the system unless Seed is called (--seed
// makes runs repeatable). The draws are RandomGenerator's, so a seed gives the same sequence
// with any compiler or standard library. Main thread only.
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
    // The generator itself, for loops that draw often: a reference taken once and Range called
    // on it inline. Draws through it and through the functions above are one sequence.
    static RandomGenerator& Shared();
};

}  // namespace vp
