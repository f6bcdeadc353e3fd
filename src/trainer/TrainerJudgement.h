#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cards/Card.h"
#include "trainer/TrainerSearch.h"

namespace vp {

// What the feedback after the draw decides, worked out from the search's result alone: the
// screen code only shows it.

// The hold shown as best and whether the player's hold counts as optimal. When the player's
// hold is accepted within the tolerance, trainerCardsHolded is the player's own hold.
struct TrainerVerdict {
    HoldPattern trainerCardsHolded{};
    bool optimal = false;
};

// The trimmed sum of the first entry whose pattern equals the player's hold; when none does,
// logs "NOT found!" and answers 0.
int GetPlayerCreditsFromTrainer(const TrainerResult& result, const HoldPattern& playerCardsHolded);

// How far below the best estimate a hold may fall and still count as optimal: 10 % when the
// deal had exactly two wild cards, 6 % otherwise.
float TrainerTolerance(int numberOfWildCardsInStarthand);

// Compares the player's hold with the recommended one (the result's last entry) and writes the
// diagnostic lines. A hold within the tolerance is accepted, and so is holding nothing on a
// hand whose winPerc is below 0.14. When the best trimmed sum is 0 every hold has the same
// estimate, so whatever the player held is accepted.
TrainerVerdict JudgeHold(const TrainerResult& result, const HoldPattern& playerCardsHolded,
                         int numberOfWildCardsInStarthand);

// The recommended hold as five small cards: the dealt card where the hold keeps it, a card
// back (Club, Nothing) elsewhere.
std::array<Card, 5> TrainerHoldCards(const std::array<Card, 5>& dealHand,
                                     const HoldPattern& trainerCardsHolded);

// The recommended hold in words, from the five small cards (a card back, value Nothing, where
// the hold draws): "BEST: HOLD Q\u2665 Q\u2663", "BEST: HOLD 10\u2660 JOKER", "BEST: DRAW FIVE".
std::string BestHoldText(const std::array<Card, 5>& optimalHand);
// The cards of such a hold in the same words, card backs left out ("Q\u2665 Q\u2663"; "" for
// none).
std::string HeldCardWords(const std::array<Card, 5>& cards);

// Where the panel goes beside the final hand's paytable row, in the screen's units.
struct TrainerPanelPlacement {
    float y = 0.0f;    // the panel's vertical position relative to the row
    bool top = false;  // the optimal panel variant for the upper part of the paytable
};
// The gap between row and panel: 3 for paytables of 9 to 11 rows, 7 for 12 or 13, 8 otherwise.
int TrainerRowGap(int rowCount);
// markerHeight: the row's "marker" child; panelHeight: the panel's "NotOptimal" child; rowY:
// the row's anchored vertical position. Rows above -190 get the panel below them, the others
// above.
TrainerPanelPlacement PlaceTrainerPanelBesideRow(float markerHeight, float panelHeight,
                                                 int rowCount, float rowY);
// The panel's local vertical position when the final hand has no row: 338 for the not-optimal
// panel, 317 for the optimal one with the streak line and 295 without.
float TrainerPanelYWithoutRow(bool optimal, bool streakLineShown);

// Written to the stored hint counter ("trainerTooltipShowCounter") when the player touches the
// panel: the hint never comes back.
inline constexpr int kTrainerTooltipTouched = 999;
// The counter after one more not-optimal feedback.
int TrainerTooltipCounterAfterNotOptimal(int stored);
// From the sixth not-optimal feedback on, and after a touch, the hint stays hidden.
bool IsTrainerTooltipHidden(int stored);

// The run of optimal holds on the game screen; it restarts with each not-optimal feedback.
class TrainerStreak {
  public:
    int optimalCounter = 0;

    // One more optimal hold; true when the streak line shows (from the second in a row).
    bool OnOptimal();
    void OnNotOptimal() { optimalCounter = 0; }
    // "2 IN A ROW".
    std::string StreakText() const;
};

}  // namespace vp
