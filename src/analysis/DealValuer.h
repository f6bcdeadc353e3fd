#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/DeckModel.h"
#include "analysis/OutcomeTables.h"
#include "cards/Card.h"
#include "cards/Paytable.h"

namespace vp {

// The exact values of the 32 holds of one deal, worked out for that deal alone: no tables of
// the whole deck, so one deal costs a few hundred microseconds from nothing instead of the
// tables' fraction of a second. For one deal, or a few; HoldAdvisor is the faster choice from a
// few hundred deals on.
//
//     DealValuer valuer(paytable, 5);                       // about a millisecond
//     std::array<std::int64_t, 32> v = valuer.ScaledHoldValues(indices);
//     // v[mask] / valuer.Denominator() is the expected pay in credits
//
// The values are those of HoldAdvisor::ScaledHoldValues to the last unit, on the same scale
// (Denominator() is the same number), position-dependent rows included.
//
// Method: every built-in rule reads only the natural values with their counts, whether the
// naturals share a suit, and the number of wild cards. So the draws of a hold are counted by the
// values they bring rather than card by card: for each multiset of drawn values (and number of
// drawn wild cards) the number of draws is a product of binomials over the cards of each value
// still in the deck, and of those the draws that leave every natural in one suit are counted
// apart. The row of each such final hand comes from the game's HandDetector, asked once per
// key when the valuer is made. The natural royal flushes whose row reads the dealt order get
// their order terms as HoldAdvisor gives them.
//
// After construction the valuer is read-only and may be used from several threads.
class DealValuer {
  public:
    // Throws std::invalid_argument for a bet outside 1..5 or a paytable without a deck.
    DealValuer(const Paytable& paytable, int bet);

    const DeckModel& Deck() const { return deck; }
    int Bet() const { return bet; }
    std::int64_t Denominator() const { return lcm * unit; }

    // The deal as deck indices (DeckModel) in dealt order; the values indexed by hold mask
    // over the dealt positions. Throws std::invalid_argument for cards that are not five
    // different cards of the deck.
    std::array<std::int64_t, 32> ScaledHoldValues(const std::array<int, 5>& deckIndices) const;

  private:
    struct DealState;
    std::int64_t HoldPayTotal(const DealState& s, int heldMask) const;

    DeckModel deck;
    int bet = 5;
    std::int64_t lcm = 1;
    std::int64_t unit = 1;
    std::array<std::int64_t, 6> holdFactor{};
    std::array<std::int64_t, 6> orderFactor{};
    std::vector<std::int64_t> pays;  // per slot (the row index, or the last for no win)
    // The pay of a final hand by its naturals: all in one suit (so of different values) by
    // their set of values; else by the rank of their sorted values among the multisets of
    // their size, after those of the smaller sizes.
    std::vector<std::int32_t> suitedPay;  // 8,192
    std::vector<std::int32_t> mixedPay;   // 8,568
    std::vector<OrderedOutcome> ordered;  // the natural royals whose row reads the order
};

// One deal valued from nothing: the valuer made and used once.
std::array<std::int64_t, 32> DirectScaledHoldValues(const Paytable& paytable, int bet,
                                                    const std::array<int, 5>& deckIndices);

}  // namespace vp
