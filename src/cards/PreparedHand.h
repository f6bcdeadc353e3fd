#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "cards/Card.h"

namespace vp {

// The five prepared arrays every combination rule reads, for the hand prepared last, plus a
// few summaries of the natural cards worked out in the same pass so that the rules need no
// scans: a count per value, the set of values present, and whether the naturals share a suit.
// Preparing writes into fixed buffers; nothing here allocates.
struct PreparedHand {
    int currNumberOfWildCards = 0;
    std::array<int, 5> handRaw{};          // codes in dealt order
    std::array<int, 5> orderedHand{};      // codes ascending, wild codes (999) last
    std::array<int, 5> modHand{};          // values of orderedHand ascending, wild as 999
    std::array<int, 5> modHandNoDeuces{};  // values of the naturals in code order (5 - W used)

    std::uint64_t valueCounts = 0;  // four bits per value 0..12: how many naturals have it
    std::uint32_t valueMask = 0;    // bit v set when some natural has value v
    bool naturalsInOneSuit = true;  // every natural code lies in one suit block

    int NaturalCount() const { return 5 - currNumberOfWildCards; }
    std::span<const int> OrderedHandNoDeuces() const {
        return {orderedHand.data(), static_cast<std::size_t>(NaturalCount())};
    }
    std::span<const int> ModHandNoDeuces() const {
        return {modHandNoDeuces.data(), static_cast<std::size_t>(NaturalCount())};
    }
    // Natural cards of this value; a wild card never counts.
    int Count(int value) const { return static_cast<int>((valueCounts >> (4 * value)) & 15u); }

    // Codes are 0..51 for natural cards and 999 for wild ones.
    void Prepare(const std::array<int, 5>& codes);
    void Prepare(const std::array<Card, 5>& cards);
};

// Ascending sort of five integers by a fixed network of nine compare-exchanges.
void SortFive(std::array<int, 5>& a);

}  // namespace vp
