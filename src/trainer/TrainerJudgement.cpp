/*
 * Decides whether the player's hold is good enough and prepares what the trainer's panel says and
 * where it stands. JudgeHold compares the player's pattern with the recommended one and puts the
 * accepted pattern in the verdict. TrainerHoldCards turns such a pattern into cards, which
 * HeldCardWords and BestHoldText put into words. The free functions keep no state; only
 * TrainerStreak carries a count from one hand to the next.
 */
#include "trainer/TrainerJudgement.h"

#include <limits>

#include "engine/Log.h"

namespace vp {

namespace {

// The share of the best sum that a hold may fall short by and still be accepted.
constexpr float kTolerance = 0.06f;
constexpr float kToleranceTwoWilds = 0.10f;
constexpr float kDiscardAllBelowWinPerc = 0.14f;
constexpr int kTooltipHiddenAbove = 5;
constexpr float kUpperRowsAbove = -190.0f;

bool HoldsNothing(const HoldPattern& p) {
    for (int flag : p) {
        if (flag != 0) return false;
    }
    return true;
}

}  // namespace

// A pattern missing from the result counts as 0, which JudgeHold sees as losing the whole best
// sum, a ratio of 1 when that sum is above 0.
int GetPlayerCreditsFromTrainer(const TrainerResult& result, const HoldPattern& playerCardsHolded) {
    for (const TrainerEntry& e : result.entries) {
        if (e.pattern == playerCardsHolded) return e.sum;
    }
    Log::Info("NOT found!");
    return 0;
}

float TrainerTolerance(int numberOfWildCardsInStarthand) {
    // Only exactly two wild cards widen the tolerance; one or three keep the usual one.
    return numberOfWildCardsInStarthand == 2 ? kToleranceTwoWilds : kTolerance;
}

TrainerVerdict JudgeHold(const TrainerResult& result, const HoldPattern& playerCardsHolded,
                         int numberOfWildCardsInStarthand) {
    TrainerVerdict v;
    v.trainerCardsHolded = result.Recommended().pattern;
    if (playerCardsHolded != v.trainerCardsHolded) {
        const int trainerCredits = result.Recommended().sum;
        const int playerCredits = GetPlayerCreditsFromTrainer(result, playerCardsHolded);
        const int difference = trainerCredits - playerCredits;
        Log::Info("trainerCredits: " + std::to_string(trainerCredits));
        Log::Info("playerCredits: " + std::to_string(playerCredits));
        Log::Info("-> " + std::to_string(difference));

        // When the best estimate is 0 every hold was estimated at nothing (and the player's
        // too, as nothing lies above the best): no hold beats the player's, so the ratio is 0
        // rather than a division by zero.
        const float ratio =
            trainerCredits > 0 ? static_cast<float>(difference) / static_cast<float>(trainerCredits)
                               : 0.0f;
        Log::Info("CREDIT DIFFERENCE: " + std::to_string(ratio));
        // With a best sum of 1000, a hold worth 950 has a ratio of 0.05 and passes. One worth 920
        // has 0.08 and passes only with two wild cards. Holding nothing passes at any ratio when
        // the hand's overall return is below 0.14.
        const bool accepted =
            ratio <= TrainerTolerance(numberOfWildCardsInStarthand) ||
            (HoldsNothing(playerCardsHolded) && result.winPerc < kDiscardAllBelowWinPerc);
        // An accepted hold replaces the recommended one, so the verdict carries the player's own
        // cards and the comparison below comes out optimal.
        if (accepted) v.trainerCardsHolded = playerCardsHolded;
    }
    v.optimal = playerCardsHolded == v.trainerCardsHolded;
    return v;
}

std::array<Card, 5> TrainerHoldCards(const std::array<Card, 5>& dealHand,
                                     const HoldPattern& trainerCardsHolded) {
    std::array<Card, 5> cards{};
    for (int i = 0; i < 5; ++i) {
        // Cards keep their places: one not held becomes Nothing in the same slot, which
        // HeldCardWords later skips.
        cards[i] = trainerCardsHolded[i] == 1 ? dealHand[i] : Card(Suit::Club, Value::Nothing);
    }
    return cards;
}

int TrainerRowGap(int rowCount) {
    if (rowCount >= 9 && rowCount <= 11) return 3;
    if (rowCount == 12 || rowCount == 13) return 7;
    return 8;
}

TrainerPanelPlacement PlaceTrainerPanelBesideRow(float markerHeight, float panelHeight,
                                                 int rowCount, float rowY) {
    const float c = static_cast<float>(TrainerRowGap(rowCount));
    // Half of each height is the distance between the centres at which marker and panel just
    // touch. With heights 40 and 100 and 9 rows, h is 70 and c is 3: a row at -100 gives -67 and
    // true, one at -300 gives 73 and false. A row at exactly -190 counts as a lower one.
    const float h = markerHeight * 0.5f + panelHeight * 0.5f;
    if (rowY > kUpperRowsAbove) return {-(h - c), true};
    return {h + c, false};
}

float TrainerPanelYWithoutRow(bool optimal, bool streakLineShown) {
    // The streak line matters only for an optimal hold.
    if (!optimal) return 338.0f;
    return streakLineShown ? 317.0f : 295.0f;
}

int TrainerTooltipCounterAfterNotOptimal(int stored) {
    // The store holds any 32-bit value; do not run past the top.
    return stored == std::numeric_limits<int>::max() ? stored : stored + 1;
}

namespace {

// A card as the panel names it: rank and suit symbol, "10" for a ten (the window's fonts draw
// the four suit symbols).
std::string CardWords(const Card& card) {
    if (card.value == Value::Joker) return "JOKER";
    static constexpr const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                             "9", "10", "J", "Q", "K", "A"};
    // WildTwo comes after Ace in the enumeration, past the end of kRanks, so it is mapped to the
    // "2". Nothing has no rank here either, so callers must leave it out.
    const int rank = card.value == Value::WildTwo ? 0 : static_cast<int>(card.value);
    const char* suit = "\u2660";
    switch (card.suit) {
        case Suit::Spade:
            break;
        case Suit::Heart:
            suit = "\u2665";
            break;
        case Suit::Diamond:
            suit = "\u2666";
            break;
        case Suit::Club:
            suit = "\u2663";
            break;
    }
    return std::string(kRanks[rank]) + suit;
}

}  // namespace

std::string HeldCardWords(const std::array<Card, 5>& cards) {
    std::string text;
    for (const Card& card : cards) {
        if (card.value == Value::Nothing) continue;
        // The space goes before each word but the first, so none trails at the end.
        if (!text.empty()) text += ' ';
        text += CardWords(card);
    }
    return text;
}

std::string BestHoldText(const std::array<Card, 5>& optimalHand) {
    const std::string held = HeldCardWords(optimalHand);
    // No words means no card is held, so all five are to be drawn.
    return held.empty() ? "BEST: DRAW FIVE" : "BEST: HOLD " + held;
}

bool IsTrainerTooltipHidden(int stored) {
    // A stored 5 still shows the tooltip and 6 hides it: counting from 0, six holds that were not
    // optimal are needed.
    return stored > kTooltipHiddenAbove;
}

bool TrainerStreak::OnOptimal() {
    // Stops at the largest int, as going past it would be signed overflow.
    if (optimalCounter < std::numeric_limits<int>::max()) ++optimalCounter;
    // From a count of 0, the first optimal hold returns false and the second true, when StreakText
    // reads "2 IN A ROW".
    return optimalCounter >= 2;
}

std::string TrainerStreak::StreakText() const {
    return std::to_string(optimalCounter) + " IN A ROW";
}

}  // namespace vp
