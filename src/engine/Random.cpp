#include "engine/Random.h"

#include <random>

namespace vp {

namespace {
__extension__ typedef unsigned __int128 U128;

struct RandomState {
    std::mt19937_64 engine;
    std::uint64_t seed = 0;
    RandomState() { Reseed(SystemSeed()); }
    void Reseed(std::uint64_t s) {
        seed = s;
        engine.seed(s);
    }
    static std::uint64_t SystemSeed() {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ static_cast<std::uint64_t>(rd());
    }
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    State().Reseed(seed);
}
void Random::SeedFromSystem() {
    State().Reseed(RandomState::SystemSeed());
}
std::uint64_t Random::CurrentSeed() {
    return State().seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The width fits in 32 bits; Lemire's multiply-and-reject maps a 64-bit draw onto it without
    // bias: draws whose low product falls below 2^64 mod width are rejected.
    const std::uint64_t width = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    std::mt19937_64& engine = State().engine;
    U128 m = static_cast<U128>(engine()) * width;
    auto low = static_cast<std::uint64_t>(m);
    if (low < width) {
        const std::uint64_t threshold = (0 - width) % width;
        while (low < threshold) {
            m = static_cast<U128>(engine()) * width;
            low = static_cast<std::uint64_t>(m);
        }
    }
    const auto offset = static_cast<std::int64_t>(m >> 64);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}

float Random::Value() {
    return static_cast<float>(State().engine() >> 40) * (1.0f / 16777216.0f);
}

}  // namespace vp
