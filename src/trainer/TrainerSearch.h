#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "cards/Card.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"

namespace vp {

// Five flags in card order: 1 held, 0 replaced.
using HoldPattern = std::array<int, 5>;

// One hold pattern and the trimmed sum of its samples.
struct TrainerEntry {
    HoldPattern pattern{};
    int sum = 0;
};

// The search's answer: the 32 patterns in the order the final sort leaves them (ascending
// sums; the last entry is the recommended hold) and the rough return per credit over all holds.
struct TrainerResult {
    std::array<TrainerEntry, 32> entries{};
    float winPerc = 0.0f;

    const TrainerEntry& Recommended() const { return entries.back(); }
};

// The integer range draw the search shuffles with: [minInclusive, maxExclusive).
class RangeGenerator {
  public:
    virtual ~RangeGenerator() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // The partners of one shuffle of partners.size() + 1 entries, in the order the shuffle uses
    // them: partners[k] = Range(0, partners.size() - k). One call per shuffle, so a generator
    // can draw them without a call per card.
    virtual void DrawPartners(std::span<int> partners);
};

// The game's shared generator (engine/Random), one call per draw.
class SharedRandomRange final : public RangeGenerator {
  public:
    int Range(int minInclusive, int maxExclusive) override;
    static SharedRandomRange& instance();
};

// A small fast generator (xoshiro256**) with unbiased range draws. The search keeps one of its
// own because a step takes 46 000 draws: the shared generator's draws cost several times as
// much, and the search reseeds this one from the shared generator at every start, so a seeded
// run repeats exactly.
class TrainerRandom final : public RangeGenerator {
  public:
    explicit TrainerRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    // Seeds from the shared generator.
    void SeedFromShared();
    int Range(int minInclusive, int maxExclusive) override;
    void DrawPartners(std::span<int> partners) override;

  private:
    std::array<std::uint64_t, 4> s{};
};

// The trainer's sampled search over the 32 ways to hold a dealt hand. It works on its own
// copies of the card codes, so the game may go on drawing while it runs, and it does one hold
// pattern per StepPattern so that a frame never carries more than 1000 samples. A driver does:
//
//     search.Begin(...);
//     while (true) { search.StepPattern(); if (search.IsDone()) break; /* next frame */ }
//     use search.Result();
//
// The first 32 steps evaluate the patterns 11111 down to 00000; the 33rd sorts them, works out
// winPerc and writes the diagnostic lines. Nothing here allocates after construction.
class TrainerSearch {
  public:
    static constexpr int kPatternCount = 32;
    static constexpr int kSamples = 1000;
    static constexpr int kTrim = 10;     // samples dropped at each end of the sorted thousand
    static constexpr int kMaxPile = 53;  // a joker deck less nothing: more than any real pile
    static constexpr int kNoCard = -1;   // a replaced position in ResultHand

    // Draws from a TrainerRandom of its own, reseeded from the shared generator at each Begin.
    // The detector is shared with the game; the search sets its paytable before every step.
    explicit TrainerSearch(HandDetector& detector = HandDetector::instance());
    // Draws from the given generator (tests inject fixed sequences). Both must outlive the
    // search.
    explicit TrainerSearch(RangeGenerator& random,
                           HandDetector& detector = HandDetector::instance());
    TrainerSearch(const TrainerSearch&) = delete;
    TrainerSearch& operator=(const TrainerSearch&) = delete;

    // Starts a search on a dealt hand against the pile left after dealing it (deck order is
    // kept; the search shuffles its own copy). Evaluates nothing yet. False, with an error
    // logged, when the bet is not 1..5 or the pile cannot fill five cards or is longer than
    // any deck. The paytable must outlive the search.
    bool Begin(const Paytable& paytable, int betIncrement, const std::array<Card, 5>& hand,
               std::span<const Card> pile);
    bool Begin(const Paytable& paytable, int betIncrement, const std::array<Card, 5>& hand,
               std::span<const int> pileCodes);

    // One frame's work: the next pattern, or, once all 32 are in, the final sort.
    void StepPattern();
    // Every step at once (tools and tests).
    void RunToEnd();

    bool IsRunning() const { return state == State::Evaluating; }
    bool IsDone() const { return state == State::Finished; }
    int PatternsEvaluated() const { return combinationCounter; }
    // Valid once IsDone.
    const TrainerResult& Result() const { return result; }
    // The diagnostic best hold: the held cards' codes, kNoCard elsewhere; on equal sums the
    // hold with fewer cards wins, so it can differ from Result().Recommended().
    const std::array<int, 5>& ResultHand() const { return resultHand; }

    // The pattern evaluated at step index 0..31: 11111 first, 00000 last, card 1 the high bit.
    static HoldPattern PatternAt(int index);
    // For i from the last index down to 1, swaps entry i with one drawn from 0..i-1.
    static void ShuffleDeck(std::span<int> cards, RangeGenerator& random);
    // Sorts values[left..right] ascending, moving the patterns along. This particular scheme
    // decides which of several equal sums ends last, and so which hold is recommended.
    static void Quicksort(std::span<int> values, std::span<HoldPattern> patterns, int left,
                          int right);
    // Sorts the samples and adds up the middle 980.
    static int TrimmedSum(std::span<int, kSamples> samples);

  private:
    enum class State { Idle, Evaluating, Finished };

    static bool ArgumentsUsable(int betIncrement, std::size_t pileSize);
    void EvaluatePattern();
    void Finish();

    TrainerRandom ownRandom;
    RangeGenerator* random;  // ownRandom unless one was given
    HandDetector* detector;
    const Paytable* paytable = nullptr;
    State state = State::Idle;
    int betIncrement = 1;
    std::chrono::steady_clock::time_point startTime{};

    int cardsHoldNum = 5;
    int combinationCounter = 0;
    int highestVal = -1;
    std::array<int, kPatternCount> creditsFromCombination{};
    std::array<HoldPattern, kPatternCount> holdCombinations{};
    std::array<int, kMaxPile> remainingCards{};
    int remainingCount = 0;
    std::array<int, 5> modHand{};
    std::array<int, 5> tmpHand{};
    std::array<int, 5> resultHand{};
    std::array<int, kSamples> samples{};
    TrainerResult result;
};

}  // namespace vp
