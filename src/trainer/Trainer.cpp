/*
 * Ties the trainer's search to the game: its steps to frames, its log to the engine's, its random
 * numbers to the shared generator.
 */
#include "trainer/Trainer.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"
#include "trainer/TrainerRun.h"

namespace vp {

Routine Trainer::checkOdds(std::vector<Card> deck, std::array<Card, 5> hand,
                           DoneCallback trainerDone, const Paytable& paytable, int betIncrement,
                           HandDetector& detector) {
    TrainerRun run(detector);
    // A refused start ends the routine at once, without waiting for a frame.
    if (!run.Start(deck, hand, paytable, betIncrement, std::move(trainerDone))) co_return;
    co_await NextFrame();
    while (run.Step()) co_await NextFrame();
}

TrainerLog Trainer::PlatformLog() {
    return TrainerLog{&Log::Info, &Log::Error};
}

std::uint64_t Trainer::SeedFromShared() {
    constexpr int kBits = 30;
    std::uint64_t seed = 0;
    for (int k = 0; k < 3; ++k) {
        // Each draw adds 30 bits. Three make 90, so the shift drops the top 26 bits of the first
        // draw and keeps its low 4.
        seed = (seed << kBits) ^ static_cast<std::uint64_t>(Random::Range(0, 1 << kBits));
    }
    return seed;
}

int SharedRandomRange::Range(int minInclusive, int maxExclusive) {
    return Random::Range(minInclusive, maxExclusive);
}

}  // namespace vp
