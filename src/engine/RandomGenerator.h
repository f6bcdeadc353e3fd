#pragma once

#include <cstdint>
#include <random>

namespace vp {

// A pseudo-random generator as a value: the standard 64-bit Mersenne Twister with our own draws,
// so that a seed gives the same sequence with any compiler or standard library. `Random` holds
// the process-wide one; code that draws in a loop (the trainer's shuffles) takes a reference to
// it and calls Range inline, and tests give such code a generator of their own.
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    std::uint64_t CurrentSeed() const { return seed_; }

    // An integer in [minInclusive, maxExclusive), every value equally likely; minInclusive when
    // the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        // The width fits in 32 bits; the multiply-and-reject method maps a 64-bit draw onto it
        // without bias: draws whose low product falls below 2^64 mod width are drawn again.
        const std::uint64_t width = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
        __extension__ using U128 = unsigned __int128;
        U128 m = static_cast<U128>(engine_()) * width;
        auto low = static_cast<std::uint64_t>(m);
        if (low < width) {
            const std::uint64_t threshold = (0 - width) % width;
            while (low < threshold) {
                m = static_cast<U128>(engine_()) * width;
                low = static_cast<std::uint64_t>(m);
            }
        }
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                                static_cast<std::int64_t>(m >> 64));
    }

    // A float in [0, 1), a multiple of 2^-24.
    float Value() { return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f); }

  private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 0;
};

}  // namespace vp
