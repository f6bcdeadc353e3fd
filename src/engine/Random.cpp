/*
 * Passes the static draws and seeding to one generator kept by the current EngineContext, so its
 * callers advance a single sequence.
 */
#include "engine/Random.h"

#include "engine/EngineContext.h"

namespace vp {

namespace {
std::uint64_t SystemSeed() {
    std::random_device rd;
    // random_device gives 32 bits a call, so two calls fill the upper and lower halves.
    return (static_cast<std::uint64_t>(rd()) << 32) ^ static_cast<std::uint64_t>(rd());
}
// Each context starts with a generator seeded from the system.
struct SharedGenerator {
    RandomGenerator generator{SystemSeed()};
};
}  // namespace

RandomGenerator& Random::Shared() {
    return EngineContext::Current().Get<SharedGenerator>().generator;
}

void Random::Seed(std::uint64_t seed) {
    Shared().Seed(seed);
}
void Random::SeedFromSystem() {
    // Goes through Seed so that CurrentSeed reports the drawn value.
    Shared().Seed(SystemSeed());
}
std::uint64_t Random::CurrentSeed() {
    return Shared().CurrentSeed();
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
}
float Random::Value() {
    return Shared().Value();
}

}  // namespace vp
