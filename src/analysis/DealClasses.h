#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/DeckModel.h"

namespace vp {

// The deals of a deck up to suit symmetry. Permuting the four suits maps every deck onto itself
// (the wild twos onto wild twos, the joker onto itself) and every rule onto itself, so all deals
// of one class have the same expected values hold for hold. A class is given by one deal, its
// cards as ascending deck indices, and the number of deals it stands for.
struct DealClass {
    std::array<int, 5> cards{};
    std::int64_t deals = 0;
};

// 134,459 classes for a 52-card deck (2,598,960 deals); with a joker, those of the deals without
// it plus the classes of the deals with it (the joker and four suited cards).
std::vector<DealClass> EnumerateDealClasses(const DeckModel& deck);

// The same for the sets of k = 0..5 cards: only the first k entries of `cards` are used.
std::vector<DealClass> EnumerateSubsetClasses(const DeckModel& deck, int k);

}  // namespace vp
