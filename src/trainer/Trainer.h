#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "cards/Card.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"
#include "engine/ContextField.h"
#include "engine/Routine.h"
#include "trainer/TrainerRandom.h"
#include "trainer/TrainerSearch.h"

namespace vp {

// The trainer's class-level side in the game: the last search's rough return per credit, read
// by the feedback rule, and what the game hands the pure search (its generator, the log).
class Trainer {
    // Per run (the engine context).
    static float& WinPercSlot();

  public:
    // The sum of all 32 trimmed sums of the last finished search over bet x 1000 x 32.
    static inline ContextField<&Trainer::WinPercSlot> winPerc;

    // Receives the ordered result when the search ends (the table's trainer).
    using DoneCallback = std::function<void(const TrainerResult&)>;

    // The search as a waiting routine: the first hold pattern at once, inside the call that
    // starts the routine, then one pattern per frame; the frame after the 32nd pattern sorts,
    // sets winPerc and hands the result to trainerDone; one idle frame later the routine ends.
    // It works on its own copies of deck (the pile without the five dealt cards) and hand;
    // the paytable and the detector (the round's, at the table) must outlive it. Stopping it
    // leaves no trace: trainerDone is not called.
    static Routine checkOdds(std::vector<Card> deck, std::array<Card, 5> hand,
                             DoneCallback trainerDone, const Paytable& paytable, int betIncrement,
                             HandDetector& detector);

    // The platform log at its log and error levels.
    static TrainerLog PlatformLog();
    // A seed for the search's own generator, drawn from the game's shared generator, so that
    // seeding the shared one repeats the searches too.
    static std::uint64_t SeedFromShared();
};

// The game's shared generator, one call per draw: the search's exact literal form, kept for
// comparisons (it is several times slower than TrainerRandom per step).
class SharedRandomRange final : public RangeGenerator {
  public:
    int Range(int minInclusive, int maxExclusive) override;
};

}  // namespace vp
