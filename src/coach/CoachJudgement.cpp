/*
 * Turns the 32 scaled values of a deal into a judgement: the best hold, whether another is as
 * good, what it costs and the words for it. Of fills the values from an advisor; Verdict, Order
 * and Credits read them, and the warning, the WHY rows and the texts build on those. Right and
 * wrong are settled on the integers, so that ties are exact, and credits are divided out
 * afterwards.
 */
#include "coach/CoachJudgement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/HoldAdvisor.h"
#include "analysis/HoldMasks.h"
#include "trainer/TrainerJudgement.h"

namespace vp {

CoachHoldValues CoachHoldValues::Of(const HoldAdvisor& advisor, const std::array<Card, 5>& deal) {
    std::array<int, 5> indices{};
    CoachHoldValues v;
    if (!advisor.IndicesOfCards(deal, indices)) return v;  // all zero: nothing to coach
    v.scaled = advisor.ScaledHoldValues(indices);
    v.denominator = advisor.Denominator();
    v.bestMask = HoldAdvisor::BestOf(v.scaled);
    return v;
}

double CoachHoldValues::Credits(int mask) const {
    // The & 31 drops bits beyond the five cards, so the index stays in 0..31. A scaled value of 15
    // over a denominator of 4 gives 3.75 credits.
    return static_cast<double>(scaled[static_cast<std::size_t>(mask & 31)]) /
           static_cast<double>(denominator);
}

bool CoachHoldValues::Right(int heldMask) const {
    return scaled[static_cast<std::size_t>(heldMask & 31)] >=
           scaled[static_cast<std::size_t>(bestMask)];
}

CoachVerdict CoachHoldValues::Verdict(int heldMask) const {
    CoachVerdict v;
    v.heldMask = heldMask & 31;
    v.bestMask = bestMask;
    v.bestEV = Credits(bestMask);
    // A tie is the best value itself, so that the verdict reads right.
    v.heldEV = Right(heldMask) ? v.bestEV : Credits(heldMask);
    return v;
}

std::array<int, 32> CoachHoldValues::Order() const {
    std::array<int, 32> order{};
    // Starting from 0..31 in rising order is what lets the stable sort leave equal holds with the
    // smaller mask first.
    for (int m = 0; m < 32; ++m) order[static_cast<std::size_t>(m)] = m;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return scaled[static_cast<std::size_t>(a)] > scaled[static_cast<std::size_t>(b)];
    });
    return order;
}

bool CoachWarns(const CoachHoldValues& values, int heldMask, double thresholdCredits) {
    if (values.Right(heldMask)) return false;
    // The comparison is strict: with a threshold of 1.0 a cost of exactly 1.0 gives no warning,
    // and 1.25 does.
    return values.Verdict(heldMask).Cost() > thresholdCredits;
}

int HoldMaskOf(const std::array<int, 5>& pattern) {
    int mask = 0;
    for (int i = 0; i < 5; ++i)
        if (pattern[static_cast<std::size_t>(i)] == 1) mask |= 1 << i;
    // Flags {1, 0, 1, 0, 0} set bits 0 and 2 and give 5; a flag other than 1 counts as not held.
    return mask;
}

std::array<Card, 5> HeldCards(const std::array<Card, 5>& deal, int mask) {
    std::array<Card, 5> cards{};
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        cards[k] = (mask & (1 << i)) ? deal[k] : Card(Suit::Club, Value::Nothing);
    }
    return cards;
}

std::string CoachHoldWords(const std::array<Card, 5>& deal, int heldMask, int bestMask,
                           bool beforeTheDraw) {
    // The trainer's panel words the best hold; the player's hold is worded by the same cards.
    const std::string held = HeldCardWords(HeldCards(deal, heldMask));
    const std::string you = held.empty()    ? (beforeTheDraw ? "YOU DRAW FIVE" : "YOU DREW FIVE")
                            : beforeTheDraw ? "YOU HOLD " + held
                                            : "YOU HELD " + held;
    return you + " \u00b7 " + BestHoldText(HeldCards(deal, bestMask));
}

namespace {

std::string Figure(double credits) {
    // Two decimals, or as many as a cost below a hundredth needs to show at all.
    int decimals = 2;
    const double magnitude = std::fabs(credits);
    // A value under half a unit of the last decimal would print as zero, so decimals are added
    // until it shows. 0.0004 is below 0.005 and 0.0005 but not 0.00005, so it prints as 0.0004
    // with four. An exact zero stays at 0.00, and six decimals is the limit.
    while (decimals < 6 && magnitude > 0.0 && magnitude < 0.5 * std::pow(10.0, -decimals))
        ++decimals;
    char text[64];
    // The sign is gone here; CoachCostText and CoachCreditsText put their own minus in front.
    std::snprintf(text, sizeof text, "%.*f", decimals, magnitude);
    return text;
}

}  // namespace

std::string CoachCostText(double cost) {
    return "\u2212" + Figure(cost) + " CREDITS";
}

std::string CoachCreditsText(double credits) {
    return (credits < 0 ? "\u2212" : "") + Figure(credits) + " CREDITS";
}

std::string CoachWhyRow::Line() const {
    return pattern + "  " + held;
}

std::string CoachWhyRow::Value() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", credits);
    return text;
}

std::vector<CoachWhyRow> CoachWhyRows(const std::array<Card, 5>& deal,
                                      const CoachHoldValues& values, int count) {
    std::vector<CoachWhyRow> rows;
    const std::array<int, 32> order = values.Order();
    for (int k = 0; k < count && k < 32; ++k) {
        const int m = order[static_cast<std::size_t>(k)];
        rows.push_back({HoldPatternText(m), HeldText(deal, m), values.Credits(m)});
    }
    return rows;
}

}  // namespace vp
