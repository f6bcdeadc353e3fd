#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/OutcomeTables.h"

namespace vp {

// The hands of a position-dependent paytable whose row reads the dealt order (the natural
// royals), as one deal meets them: the hold that keeps exactly the deal's cards of the hand, the
// scaled value that hold gains when those cards stand in place and the drawn ones fall in the
// right order, and the place each of the deal's cards wants.
struct OrderedTerm {
    int hold = 0;           // mask over the deal's cards in ascending deck order
    std::int64_t gain = 0;  // OrderedGain x OrderFactor(j) x HoldFactor(j), j cards drawn
    const OrderedOutcome* outcome = nullptr;
    std::array<int, 5> place{};  // for each of the deal's cards (ascending), its place, or -1
};

// The ordered hands met by a deal of five ascending deck indices. Those disjoint from the deal
// come with a draw of five in every dealt order: their gains go to base[0] and they are listed
// in drawFive. The others (at most four, being disjoint royals) go to terms; the count is
// returned.
int CollectOrderedTerms(const BetTables& pays, const std::array<int, 5>& sortedCards,
                        std::int64_t* base, std::array<OrderedTerm, 8>& terms,
                        std::vector<const OrderedOutcome*>& drawFive);

// How the 120 dealt orders of a deal split by which of terms[0..t) stand in place: exactly[q]
// orders have exactly the terms of the bit set q in place.
void SplitOrders(const OrderedTerm* terms, int t, std::array<std::int64_t, 256>& exactly);

}  // namespace vp
