#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/HandDetector.h"
#include "cards/Paytable.h"
#include "trainer/TrainerRandom.h"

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

// Where the search writes its diagnostic lines; either may be null (silent). The game hands in
// the platform log; tests collect the lines.
struct TrainerLog {
    void (*info)(std::string_view line) = nullptr;
    void (*error)(std::string_view line) = nullptr;
};

// The cards a deal leaves in the pile: the deck less the five dealt cards, in deck order.
std::vector<Card> PileWithoutHand(const Deck& deck, const std::array<Card, 5>& hand);

// The trainer's sampled search over the 32 ways to hold a dealt hand. It takes everything it
// works with as parameters (the variant, the bet, the pile, the hand detector, the generator,
// the log), works on its own copies of the card codes, so the game may go on drawing while it
// runs, and does one hold pattern per StepPattern so that a frame never carries more than
// 1000 samples. A driver does:
//
//     search.Begin(...);
//     do { search.StepPattern(); /* next frame */ } while (!search.IsDone());
//     use search.Result();
//
// The first 32 steps evaluate the patterns 11111 down to 00000; the 33rd sorts them, works out
// winPerc and writes the closing diagnostic lines. Nothing here allocates.
class TrainerSearch {
  public:
    static constexpr int kPatternCount = 32;
    static constexpr int kSamples = 1000;
    static constexpr int kTrim = 10;     // samples dropped at each end of the sorted thousand
    static constexpr int kMaxPile = 53;  // a whole joker deck: more than any real pile
    static constexpr int kNoCard = -1;   // a replaced position in ResultHand

    // The generator and the detector must outlive the search. The detector is the one the
    // game uses too; the search sets its paytable again before every step.
    TrainerSearch(RangeGenerator& random, HandDetector& detector, TrainerLog log = {});
    TrainerSearch(const TrainerSearch&) = delete;
    TrainerSearch& operator=(const TrainerSearch&) = delete;

    // Starts a search on a dealt hand against the pile left after dealing it (the pile's order
    // is kept; the search shuffles its own copy). Writes the opening diagnostic lines and
    // evaluates nothing yet. False, with an error line, when the bet is not 1..5 or the pile
    // cannot fill five cards or is longer than any deck. The paytable must outlive the search.
    bool Begin(const Paytable& paytable, int betIncrement, const std::array<Card, 5>& hand,
               std::span<const Card> pile);

    // One frame's work: the next pattern, or, once all 32 are in, the final sort. Does nothing
    // once done.
    void StepPattern();
    // Every remaining step at once (tools and tests).
    void RunToEnd();

    bool IsRunning() const { return state == State::Evaluating; }
    bool IsDone() const { return state == State::Finished; }
    int PatternsEvaluated() const { return combinationCounter; }
    // Valid once IsDone.
    const TrainerResult& Result() const { return result; }
    // The diagnostic best hold: the held cards' codes, kNoCard elsewhere; on equal sums the
    // hold with fewer cards wins, so it can differ from Result().Recommended().
    const std::array<int, 5>& ResultHand() const { return resultHand; }
    // The patterns and sums so far, in evaluation order until the final sort.
    const std::array<HoldPattern, kPatternCount>& HoldCombinations() const {
        return holdCombinations;
    }
    const std::array<int, kPatternCount>& CreditsFromCombination() const {
        return creditsFromCombination;
    }

    // The pattern evaluated at step index 0..31: 11111 first, 00000 last, card 1 the high bit.
    static HoldPattern PatternAt(int index);
    // For i from the last index down to 1, swaps entry i with one drawn from 0..i (itself
    // included): a uniform shuffle.
    static void ShuffleDeck(std::span<int> cards, RangeGenerator& random);
    // Sorts values[left..right] ascending, moving the patterns along. This particular scheme
    // decides which of several equal sums ends last, and so which hold is recommended.
    static void Quicksort(std::span<int> values, std::span<HoldPattern> patterns, int left,
                          int right);
    // Sorts the samples and adds up the middle 980.
    static int TrimmedSum(std::span<int, kSamples> samples);

  private:
    enum class State { Idle, Evaluating, Finished };

    bool ArgumentsUsable(int betIncrement, std::size_t pileSize) const;
    void EvaluatePattern();
    void Finish();

    RangeGenerator* random;
    HandDetector* detector;
    TrainerLog log;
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
