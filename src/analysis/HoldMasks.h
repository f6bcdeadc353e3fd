#pragma once

#include <array>
#include <string>

#include "cards/Card.h"

namespace vp {

// Facts about the 32 hold masks of a five-card deal (bit i = card i kept), as tables: the
// portable build has no population-count instruction, and these sit in the innermost loops.
struct HoldMaskTable {
    std::array<int, 32> kept{};     // cards kept
    std::array<int, 32> highest{};  // index of the highest kept card, -1 for none
    constexpr HoldMaskTable() {
        for (int m = 0; m < 32; ++m) {
            highest[static_cast<std::size_t>(m)] = -1;
            for (int b = 0; b < 5; ++b) {
                if (m & (1 << b)) {
                    ++kept[static_cast<std::size_t>(m)];
                    highest[static_cast<std::size_t>(m)] = b;
                }
            }
        }
    }
};
inline constexpr HoldMaskTable kHoldMasks{};

constexpr int KeptCards(int mask) {
    return kHoldMasks.kept[static_cast<std::size_t>(mask)];
}
constexpr int DrawnCards(int mask) {
    return 5 - kHoldMasks.kept[static_cast<std::size_t>(mask)];
}

// "10110": a hold as five digits in card order, card 1 first, 1 held.
inline std::string HoldPatternText(int mask) {
    std::string s(5, '0');
    for (int i = 0; i < 5; ++i) {
        if (mask & (1 << i)) s[static_cast<std::size_t>(i)] = '1';
    }
    return s;
}

// "Qh Qc": the cards a hold keeps, in card order; "(draw five)" when it keeps none.
std::string HeldText(const std::array<Card, 5>& hand, int mask);

}  // namespace vp
