#include "engine/Random.h"

#include <random>

namespace vp {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Engine().seed(seed);
}
void Random::SeedFromSystem() {
    Engine().seed(std::random_device{}());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float v = d(Engine());
    return v < 1.0f ? v : 0.0f;
}

}  // namespace vp
