#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "coach/CoachVerdict.h"

namespace vp {

class HoldAdvisor;

// The exact values of the 32 holds of one deal at one bet, as the engine gives them: value of
// mask m = scaled[m] / denominator credits. Equal scaled values are exactly equal holds.
struct CoachHoldValues {
    std::array<std::int64_t, 32> scaled{};
    std::int64_t denominator = 1;
    int bestMask = 0;  // the largest value; of equal ones the smaller mask

    static CoachHoldValues Of(const HoldAdvisor& advisor, const std::array<Card, 5>& deal);
    double Credits(int mask) const;
    // Held no worse than the best: a tie counts as right.
    bool Right(int heldMask) const;
    // The verdict on this hold (warned and drill left false).
    CoachVerdict Verdict(int heldMask) const;
    // Holds by value, best first; equal values keep the smaller mask first.
    std::array<int, 32> Order() const;
};

// Whether the warning comes up before this draw: a mistake that costs more than the
// threshold in credits (any mistake at all for a threshold of 0).
bool CoachWarns(const CoachHoldValues& values, int heldMask, double thresholdCredits);

// --- words ---
// The hold as a mask, from the five hold flags in card order.
int HoldMaskOf(const std::array<int, 5>& pattern);
// The cards a mask keeps, others a card back (value Nothing), as the trainer's panel takes them.
std::array<Card, 5> HeldCards(const std::array<Card, 5>& deal, int mask);
// "YOU HELD Q♥ Q♣ K♥ · BEST: HOLD Q♥ Q♣"; "YOU DREW FIVE" when nothing was held. Before the
// draw: "YOU HOLD ...", "YOU DRAW FIVE".
std::string CoachHoldWords(const std::array<Card, 5>& deal, int heldMask, int bestMask,
                           bool beforeTheDraw = false);
// "−0.38 CREDITS" for a mistake; small costs keep the figures that show them.
std::string CoachCostText(double cost);
// "4.12 CREDITS".
std::string CoachCreditsText(double credits);
// The WHY view: the best `count` holds, best first (equal values in mask order), as advise
// lists them: the pattern, the cards held in card notation, the value in credits.
struct CoachWhyRow {
    std::string pattern;  // "11000"
    std::string held;     // "Qh Qc", "(draw five)"
    double credits = 0.0;
    std::string Line() const;   // "11000  Qh Qc" (the pattern and the cards)
    std::string Value() const;  // "7.631822"
};
std::vector<CoachWhyRow> CoachWhyRows(const std::array<Card, 5>& deal,
                                      const CoachHoldValues& values, int count);

}  // namespace vp
